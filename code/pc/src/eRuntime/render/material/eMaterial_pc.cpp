/*
 * Moves a material's state to the device: blend and depth settings, pixel program, stage textures
 * and shader constants. What is currently bound is tracked in static fields of eVideoPlatform, and
 * the blend, depth and texture paths compare against those fields first, so materials drawn one
 * after another pay only for their differences. The eMaterialData record belongs to the material:
 * CopyMaterialData makes or overwrites it, and PlatformFree deletes it.
 */
#include "eRuntime/render/material/eMaterial.h"

#include "eRuntime/render/device/eMaterialData.h"
#include "eRuntime/render/device/ePixelShader.h"
#include "eRuntime/render/device/eVertexShader.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/memory/cMemPool.h"
#include "osGpu/osGpuTypes.h"

// A virtual texture is drawn for one camera at a time: the first material to use it for a new
// camera unbinds its old content from every stage, so the Apply below refills and rebinds it.
void eMaterial::ApplyVirtual(const eCamera* camera, const eWorld* world) const
{
    for (int stage = 0; stage < kNumTextures; ++stage) {
        const eTexture* const texture = m_textures[stage].Get();
        if (texture == nullptr || !texture->IsVirtual()) {
            continue;
        }
        if (camera != s_pLastVirtualTextureCamera) {
            eVideoPlatform::ClearSetTexture(texture);
            s_pLastVirtualTextureCamera = camera;
        }
        if (eVideoPlatform::s_pCurTexture[stage] != texture) {
            texture->Apply(stage, camera, world);
            eVideoPlatform::s_pCurTexture[stage] = texture;
        }
    }
}

cMemPool* eMaterial::GetMaterialDataPool() const
{
    return eVideo::GetVideoPool(cMemPool::GetPoolFromPtr(this));
}

// A null source leaves the present record as it is. The first copy allocates the record; later
// ones assign into it, so its address stays the same until PlatformFree.
void eMaterial::CopyMaterialData(const eMaterialData* source)
{
    if (source == nullptr) {
        return;
    }
    if (m_pMaterialData == nullptr) {
        m_pMaterialData = new (GetMaterialDataPool(), __FILE__, __LINE__) eMaterialData(*source);
        return;
    }
    *m_pMaterialData = *source;
}

void eMaterial::PlatformFree()
{
    delete m_pMaterialData;
    // Cleared so that a second call deletes nothing and a later CopyMaterialData allocates afresh.
    m_pMaterialData = nullptr;
}

// The descriptions always say what is bound (every setter binds what it edits), so an
// unchanged description needs no new state object and no bind.
void eMaterial::ApplyMaterialData(const eMaterialData& data)
{
    osGpuBlendDesc& blend = eVideoPlatform::s_pBlendDesc;
    osGpuDepthStencilDesc& depth = eVideoPlatform::s_pDepthStencilDesc;
    // The references above edit the live descriptions in place, so the old values must be copied
    // before the first assignment or the comparisons below would find no change.
    const osGpuBlendDesc lastBlend = blend;
    const osGpuDepthStencilDesc lastDepth = depth;
    if (!eVideo::s_bOverdrawView) {
        blend.srcBlend = data.srcBlend;
        blend.destBlend = data.destBlend;
        blend.blendOp = data.blendOp;
        blend.destBlendAlpha = osGpuBlend::Zero;
        depth.depthEnable = data.depthTest;
        depth.depthWriteMask = data.depthWrite ? osGpuDepthWrite::All : osGpuDepthWrite::Zero;
        depth.depthFunc = data.depthFunc;
    } else {
        // Each layer adds to what is already there and passes the depth comparison whatever lies
        // in front, so brightness grows with the number of surfaces drawn over a pixel.
        blend.srcBlend = osGpuBlend::SrcAlpha;
        blend.destBlend = osGpuBlend::One;
        blend.blendOp = osGpuBlendOp::Add;
        depth.depthFunc = osGpuComparison::Always;
    }
    if (blend != lastBlend || eVideoPlatform::s_pBlendState == nullptr) {
        eVideoPlatform::UpdateBlendState();
    }
    if (depth != lastDepth || eVideoPlatform::s_pDepthStencilState == nullptr) {
        eVideoPlatform::UpdateDepthState();
    }
    if (eVideo::s_bOverdrawView) {
        eVideoPlatform::SetAlphaBlendEnable(true);
        eVideo::SetFogInfo(nullptr);
    }
}

// The cache goes by address alone: a texture whose content must be applied again has to be cleared
// from s_pCurTexture first, as ApplyVirtual does.
void eMaterial::ApplyTexture(int stage, const eTexture* texture, const eCamera* camera, const eWorld* world)
{
    // A stage left without any device texture takes the null texture again when asked.
    const bool unbound = texture == nullptr && eVideoPlatform::s_bNoTexture[stage];
    if (eVideoPlatform::s_pCurTexture[stage] == texture && !unbound) {
        return;
    }
    if (texture == nullptr) {
        eVideoPlatform::SetNullTexture(stage);
    } else {
        texture->Apply(stage, camera, world);
    }
    eVideoPlatform::s_pCurTexture[stage] = texture;
}

void eMaterial::ApplyProgramAndTextures(const eCamera* camera, const eWorld* world, int slots) const
{
    if (!eVideoPlatform::HasPixelShaders()) {
        return;
    }
    if (m_pPixelShader != nullptr) {
        m_pPixelShader->Apply();
    }
    // A slot count above kNumTextures is cut to it, and an empty slot passes null, which unbinds
    // what an earlier material left on that stage.
    for (int stage = 0; stage < slots && stage < kNumTextures; ++stage) {
        ApplyTexture(stage, m_textures[stage].Get(), camera, world);
    }
}

// The two halves are skipped independently; a null pixelBlock means there are no pixel constants
// to send.
void eMaterial::UploadConstants(const eShaderConstantBlock& vertexBlock, const eShaderConstantBlock* pixelBlock) const
{
    if (m_pVertexShader != nullptr && eVideoPlatform::HasVertexShaders()) {
        m_pVertexShader->SetConstants(vertexBlock);
    }
    if (pixelBlock != nullptr && m_pPixelShader != nullptr && eVideoPlatform::HasPixelShaders()) {
        m_pPixelShader->SetConstants(*pixelBlock);
    }
}
