// The device side of the image textures: the record's sampler and texture, rebuilt under
// the device lock, and its binding to a pixel stage.

#include "eRuntime/render/material/eImageTexture.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/ePlatformTexture.h"

void eImageTexture::RebuildDeviceTexture()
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
    UploadImage(*m_pPlatformData);
    eVideoPlatform::LockDevice(false);
    SetStateFlag(kState_PlatformTexture, m_pPlatformData->GetTexture() != nullptr);
}

// A stage that still holds the texture forgets it: a texture made later at the same address
// would otherwise count as bound already.
void eImageTexture::PlatformFree()
{
    eVideoPlatform::ForgetTexture(this);
    ePlatformTexture::Free(m_pPlatformData);
}

void eImageTexture::Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const
{
    ePlatformTexture::Apply(m_pPlatformData, stage);
}
