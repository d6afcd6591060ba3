#include "eRuntime/render/eStandardSpriteMtl.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/eMaterialPrograms.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/view/eCamera.h"

#include "mAlgebra/mMatrix4.h"
#include "mAlgebra/mVec4.h"

#include "osGpu/osGpuTypes.h"

namespace {
constexpr uint32_t kLocalToProjectionRow = kSpriteVertexLayout.Row("localToProjection");
constexpr uint32_t kTexMatrixRow = kSpriteVertexLayout.Row("texMatrix0");
constexpr uint32_t kStandardSpriteMtlColorRow = kSpriteVertexLayout.Row("materialColor");
} // namespace

// Sprites test depth with less, not less-equal: a sprite at exactly the depth of what lies
// behind it stays hidden.
void eStandardSpriteMtl::CreateData()
{
    eTexCoordGen::Follow(m_pTexCoordGen, GetMaterialType() == kTextureMatrix, this);
    if (m_pMaterialData == nullptr) {
        m_pMaterialData = new (GetMaterialDataPool(), __FILE__, __LINE__) eMaterialData(true, true, false,
            osGpuComparison::Less, osGpuBlend::SrcAlpha, osGpuBlend::InvSrcAlpha, osGpuBlendOp::Add);
    }
    if (m_pMaterialData != nullptr) {
        m_pMaterialData->SetBlendFromMode(GetBlendMode());
        m_pMaterialData->alphaTest = GetSpriteFlag(kAlphaTest);
        m_pMaterialData->depthWrite = !GetSpriteFlag(kNoZWrite);
        m_pMaterialData->depthTest = !GetSpriteFlag(kNoZTest);
        m_pMaterialData->depthFunc = osGpuComparison::Less;
    }
    m_pPixelShader = &g_SpritePS;
    // The sprite block's only program is SpriteVS; an animated material selects none and
    // still writes its texture matrix into the block.
    m_pVertexShader = m_pTexCoordGen.Get() == nullptr ? &g_SpriteVS : nullptr;
}

void eStandardSpriteMtl::Apply(const eCamera* camera, const eWorld* world) const
{
    if (m_pMaterialData != nullptr) {
        ApplyMaterialData(*m_pMaterialData);
    }
    // Sprites are seen from both sides.
    eVideoPlatform::SetBFCMode(0);
    // Only the diffuse slot is bound: a sprite leaves stage 1 as it was.
    ApplyProgramAndTextures(camera, world, 1);
    const bool vertexPrograms = eVideoPlatform::HasVertexShaders();
    if (vertexPrograms && m_pVertexShader != nullptr) {
        m_pVertexShader->Apply();
    }
    eVideoPlatform::SetAlphaBlendEnable(true);
    if (!vertexPrograms) {
        return;
    }
    mVec4 rows[2];
    if (IsTextureMatrix() && m_pTexCoordGen.Get() != nullptr) {
        m_pTexCoordGen->GetTextureRows(eVideo::GetEngineTime(), rows);
    } else {
        rows[0] = mVec4(1.0f, 0.0f, 0.0f, 0.0f);
        rows[1] = mVec4(0.0f, 1.0f, 0.0f, 0.0f);
    }
    for (uint32_t i = 0; i < 2; ++i) {
        g_SpriteVertexConstants.SetRow(kTexMatrixRow + i, rows[i].x, rows[i].y, rows[i].z, rows[i].w);
    }
}

void eStandardSpriteMtl::ApplyDynamic(const eCamera& camera, const mOCS& frame, eColor color, float opacity) const
{
    if (!eVideoPlatform::HasVertexShaders()) {
        return;
    }
    mMatrix4 toProjection;
    toProjection.XformTranspose(mMatrix4(frame), camera.GetWorldToProjection());
    for (uint32_t i = 0; i < 4; ++i) {
        const mVec4& row = toProjection[static_cast<int>(i)];
        g_SpriteVertexConstants.SetRow(kLocalToProjectionRow + i, row.x, row.y, row.z, row.w);
    }
    color.Modulate(GetDiffuseColor());
    constexpr float kToUnit = 1.0f / 255.0f;
    g_SpriteVertexConstants.SetRow(kStandardSpriteMtlColorRow, color.GetRed() * kToUnit, color.GetGreen() * kToUnit,
        color.GetBlue() * kToUnit, color.GetAlpha() * kToUnit * opacity);
    // The block's only program is SpriteVS, also for an animated material, which selects
    // none of its own: its draws take their constants from the block all the same.
    g_SpriteVS.SetConstants(g_SpriteVertexConstants);
}
