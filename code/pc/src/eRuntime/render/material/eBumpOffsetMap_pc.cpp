// The device side of bump-offset maps: this platform turns no image into bump offsets, so
// the record holds only the sampler settings and the map binds no texture.

#include "eRuntime/render/material/eBumpOffsetMap.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/ePlatformTexture.h"

void eBumpOffsetMap::CreateData()
{
    if (!eVideoPlatform::IsInitialized()) {
        return;
    }
    if (!ePlatformTexture::Prepare(m_pPlatformData, *this, m_bMipMaps)) {
        SetStateFlag(kState_PlatformTexture, false);
        return;
    }
    eVideoPlatform::LockDevice(true);
    m_pPlatformData->ReleaseTexture();
    eVideoPlatform::LockDevice(false);
    SetStateFlag(kState_PlatformTexture, m_pPlatformData->GetTexture() != nullptr);
}

void eBumpOffsetMap::PlatformFree() { ePlatformTexture::Free(m_pPlatformData); }

void eBumpOffsetMap::Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const
{
    ePlatformTexture::Apply(m_pPlatformData, stage);
}
