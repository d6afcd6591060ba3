#include "eRuntime/render/material/eStandardGeomTrailMtl.h"

#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mMatrix4.h"

namespace {
constexpr uint32_t kLocalToProjectionRow = kGeomTrailVertexLayout.Row("localToProjection");
constexpr uint32_t kTexMatrixRow = kGeomTrailVertexLayout.Row("texMatrix0");
constexpr uint32_t kMaterialColorRow = kGeomTrailVertexLayout.Row("materialColor");
} // namespace

void eStandardGeomTrailMtl::CreateData()
{
    CreateMaterialData();
    m_pVertexShader = &g_GeomTrailVS;
    m_pPixelShader = &g_GeomTrailPS;
}

void eStandardGeomTrailMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    if (m_pMaterialData != nullptr) {
        ApplyMaterialData(*m_pMaterialData);
    }
    eVideoPlatform::SetBFCMode(GetCullMode() != kCullTwoSided ? 1 : 0);
    // Only the diffuse slot is read.
    ApplyProgramAndTextures(camera, world, 1);
    if (eVideoPlatform::HasVertexShaders()) {
        g_GeomTrailVertexConstants.SetRow(kTexMatrixRow, 1.0f, 0.0f, 0.0f, 0.0f);
        g_GeomTrailVertexConstants.SetRow(kTexMatrixRow + 1, 0.0f, 1.0f, 0.0f, 0.0f);
    }
}

void eStandardGeomTrailMtl::ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const
{
    if (eVideoPlatform::HasVertexShaders()) {
        mOCS scaled = frame;
        for (int row = 0; row < 3; ++row) {
            scaled.basis[row].Scale(scale);
        }
        mMatrix4 toProjection;
        toProjection.XformTranspose(mMatrix4(scaled), camera.GetWorldToProjection());
        for (uint32_t i = 0; i < 4; ++i) {
            const mVec4& row = toProjection[static_cast<int>(i)];
            g_GeomTrailVertexConstants.SetRow(kLocalToProjectionRow + i, row.x, row.y, row.z, row.w);
        }
        const eColor color = GetColor();
        constexpr float kToUnit = 1.0f / 255.0f;
        g_GeomTrailVertexConstants.SetRow(kMaterialColorRow, color.GetRed() * kToUnit, color.GetGreen() * kToUnit,
            color.GetBlue() * kToUnit, color.GetAlpha() * kToUnit * opacity);
    }
    UploadConstants(g_GeomTrailVertexConstants, &g_GeomTrailPixelConstants);
}
