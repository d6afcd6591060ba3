// The device side of texture maps: the image decoded from its PNG and uploaded as the
// device texture, and its binding to a pixel stage.

#include "eRuntime/render/material/eTextureMap.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eImage.h"
#include "eRuntime/render/material/ePlatformTexture.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/system/cSetPlatform.h"

namespace {
// The size a texture reports when its image could not be loaded.
constexpr int16_t kFailedSide = 4;
} // namespace

void eTextureMap::CreateData()
{
    if (!eVideoPlatform::IsInitialized()) {
        return;
    }
    if (GetFormat() == kAlpha) {
        m_nAlphaShades = 255;
    }
    if (!ePlatformTexture::Prepare(m_pPlatformData, *this, m_bMipMaps)) {
        SetStateFlag(kState_PlatformTexture, false);
        return;
    }
    eVideoPlatform::LockDevice(true);
    m_pPlatformData->ReleaseTexture();
    if (!LoadImage()) {
        SetSize(kFailedSide, kFailedSide);
    }
    eVideoPlatform::LockDevice(false);
    SetStateFlag(kState_PlatformTexture, m_pPlatformData->GetTexture() != nullptr);
}

bool eTextureMap::LoadImage()
{
    // The image below the data folder, in neither a language nor a platform folder.
    const cFilename path = GetFilename();
    if (path.Get()[0] == '\0') {
        return false;
    }
    cFileHandle* const file = cFileSystem::Open(path.Get());
    if (file == nullptr) {
        cLogError_("Texture [%s]: cannot read %s", GetName(), path.Get());
        return false;
    }
    eImage image;
    const bool loaded =
        image.Decode(static_cast<const uint8_t*>(cFileSystem::GetContents(file)), cFileSystem::GetSize(file), GetName()) &&
        image.FitInto(eImage::GetMaxTextureSide(cGetCurrentPlatform()), GetName()) && m_pPlatformData->Upload(image);
    cFileSystem::Close(file);
    if (loaded) {
        SetSize(static_cast<int16_t>(image.GetWidth()), static_cast<int16_t>(image.GetHeight()));
    }
    return loaded;
}

void eTextureMap::PlatformFree() { ePlatformTexture::Free(m_pPlatformData); }

void eTextureMap::Apply(int stage, const eCamera* /*camera*/, const eWorld* /*world*/) const
{
    ePlatformTexture::Apply(m_pPlatformData, stage);
}
