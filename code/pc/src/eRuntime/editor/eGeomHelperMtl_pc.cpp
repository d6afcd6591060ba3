/*
 * Sets the device up to draw editor gizmos: depth tested, alpha blended and visible from both
 * sides. CreateData makes the state record and chooses the programs, and Apply puts both into
 * effect. ApplyDynamic then writes the transform of the frame being drawn into the sprite
 * program's constants and uploads them.
 */
#include "eRuntime/editor/eGeomHelperMtl.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mMatrix4.h"
#include "osGpu/osGpuTypes.h"

namespace {
constexpr uint32_t kGeomHelperLocalToProjectionRow = kSpriteVertexLayout.Row("localToProjection");
constexpr uint32_t kGeomHelperTexMatrixRow = kSpriteVertexLayout.Row("texMatrix0");
constexpr uint32_t kGeomHelperMtlColorRow = kSpriteVertexLayout.Row("materialColor");
} // namespace

void eGeomHelperMtl::CreateData()
{
    // An existing record is kept, so a repeated call allocates nothing and just sets the programs
    // again.
    if (m_pMaterialData == nullptr) {
        m_pMaterialData = new (GetMaterialDataPool(), __FILE__, __LINE__) eMaterialData(true, true, false,
            osGpuComparison::LessEqual, osGpuBlend::SrcAlpha, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add);
    }
    // The immediate vertex with its colour as it is.
    m_pVertexShader = &g_SpriteVS;
    m_pPixelShader = &g_GeomHelperPS;
}

void eGeomHelperMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    if (m_pMaterialData != nullptr) {
        ApplyMaterialData(*m_pMaterialData);
    }
    // Set outside the check above, so blending is on even when there is no state record.
    eVideoPlatform::SetAlphaBlendEnable(true);
    // Gizmos are looked at from every side.
    eVideoPlatform::SetBFCMode(0);
    if (m_pVertexShader != nullptr && eVideoPlatform::HasVertexShaders()) {
        m_pVertexShader->Apply();
    }
    ApplyProgramAndTextures(camera, world, 0);
}

void eGeomHelperMtl::ApplyDynamic(const mOCS& frame, const eCamera& camera, bool /*wireframe*/, bool /*handed*/,
    bool /*firstPass*/, bool /*switch4*/) const
{
    if (eVideoPlatform::HasVertexShaders()) {
        mMatrix4 toProjection;
        // The local-to-projection product is taken transposed, because each constant row holds one
        // column of the matrix.
        toProjection.XformTranspose(mMatrix4(frame), camera.GetWorldToProjection());
        for (uint32_t i = 0; i < 4; ++i) {
            const mVec4& row = toProjection[static_cast<int>(i)];
            g_SpriteVertexConstants.SetRow(kGeomHelperLocalToProjectionRow + i, row.x, row.y, row.z, row.w);
        }
        // An identity texture matrix passes u and v through unchanged, and the white material
        // colour keeps the vertex colour as it is. Both are written each time because the sprite
        // constants are a global block.
        g_SpriteVertexConstants.SetRow(kGeomHelperTexMatrixRow, 1.0f, 0.0f, 0.0f, 0.0f);
        g_SpriteVertexConstants.SetRow(kGeomHelperTexMatrixRow + 1, 0.0f, 1.0f, 0.0f, 0.0f);
        g_SpriteVertexConstants.SetRow(kGeomHelperMtlColorRow, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    UploadConstants(g_SpriteVertexConstants, nullptr);
}
