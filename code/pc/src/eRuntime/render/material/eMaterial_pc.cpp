#include "eRuntime/render/material/eMaterial.h"

#include "eRuntime/render/material/eMaterialData.h"

#include "cFoundation/memory/cMemPool.h"

void eMaterial::ApplyVirtual(const eCamera* /*camera*/, const eWorld* /*world*/) const
{
    // Textures tell whether they are virtual once eTexture holds its state.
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
