// The device side of texture maps: the image decoded from its PNG and uploaded as the
// device texture.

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
    if (eVideoPlatform::IsInitialized() && GetFormat() == kAlpha) {
        m_nAlphaShades = 255;
    }
    RebuildDeviceTexture();
}

void eTextureMap::UploadImage(ePlatformTexture& record)
{
    if (!LoadImage(record)) {
        SetSize(kFailedSide, kFailedSide);
    }
}

bool eTextureMap::LoadImage(ePlatformTexture& record)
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
        image.FitInto(eImage::GetMaxTextureSide(cGetCurrentPlatform()), GetName()) && record.Upload(image);
    cFileSystem::Close(file);
    if (loaded) {
        SetSize(static_cast<int16_t>(image.GetWidth()), static_cast<int16_t>(image.GetHeight()));
    }
    return loaded;
}
