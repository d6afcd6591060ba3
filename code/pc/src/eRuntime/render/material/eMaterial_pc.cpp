#include "eRuntime/render/material/eMaterial.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eMaterialData.h"
#include "eRuntime/render/material/eTexture.h"

#include "cFoundation/memory/cMemPool.h"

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

void eMaterial::CopyMaterialData(const eMaterialData* source)
{
    if (source == nullptr) {
        return;
    }
    if (m_pMaterialData == nullptr) {
        m_pMaterialData = new (cMemPool::GetPoolFromPtr(this), __FILE__, __LINE__) eMaterialData(*source);
        return;
    }
    *m_pMaterialData = *source;
}

void eMaterial::PlatformFree()
{
    delete m_pMaterialData;
    m_pMaterialData = nullptr;
}
