/*
 * Sets up the material of geometry trails, which reads a single texture with unchanged
 * coordinates. Apply writes the texture matrix into the trail's shared constant block, and
 * ApplyDynamic adds the transform and colour and uploads both blocks, so Apply has to come first.
 */
#include "eRuntime/render/material/eStandardGeomTrailMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"

namespace {
constexpr uint32_t kTrailLocalToProjectionRow = kGeomTrailVertexLayout.Row("localToProjection");
constexpr uint32_t kTrailTexMatrixRow = kGeomTrailVertexLayout.Row("texMatrix0");
constexpr uint32_t kStandardGeomTrailMtlColorRow = kGeomTrailVertexLayout.Row("materialColor");
} // namespace

void eStandardGeomTrailMtl::CreateData()
{
    CreateMaterialData();
    m_pVertexShader = &g_GeomTrailVS;
    m_pPixelShader = &g_GeomTrailPS;
}

void eStandardGeomTrailMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    // Only the diffuse slot is read.
    ApplyGeometryState(camera, world, 1);
    if (eVideoPlatform::HasVertexShaders()) {
        // The two rows form an identity, so u and v pass through as they are.
        g_GeomTrailVertexConstants.SetRow(kTrailTexMatrixRow, 1.0f, 0.0f, 0.0f, 0.0f);
        g_GeomTrailVertexConstants.SetRow(kTrailTexMatrixRow + 1, 0.0f, 1.0f, 0.0f, 0.0f);
    }
}

void eStandardGeomTrailMtl::ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const
{
    if (eVideoPlatform::HasVertexShaders()) {
        eMaterialPrograms::WriteEffectRows(g_GeomTrailVertexConstants, kTrailLocalToProjectionRow, kStandardGeomTrailMtlColorRow,
            camera, frame, scale, GetColor(), opacity);
    }
    // Outside the vertex shader check, as the pixel block is sent by the same call.
    UploadConstants(g_GeomTrailVertexConstants, &g_GeomTrailPixelConstants);
}
