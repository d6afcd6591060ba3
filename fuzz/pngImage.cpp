// Texture images: a PNG file as the data folder may hold it, decoded to the pixels a
// texture uploads and, when larger than the smallest platform side, downsampled; then the
// same bytes as a texture map's image file, loaded from disk and uploaded to a recording
// device. Broken, truncated and huge images must fail with no pixels, never read or write
// outside the buffers or allocate without bound; the texture map then has no device texture
// and a size of four, and otherwise the size of the image as this platform downsamples it.

#include "support/FuzzSupport.h"

#include "eRuntime/render/device/eVideoPlatform.h"
#include "eRuntime/render/material/eImage.h"
#include "eRuntime/render/material/eTextureMap.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/system/cSetPlatform.h"

#include "osGpu/osGpuDevice.h"
#include "osGpu/osGpuRecorder.h"

namespace {
constexpr size_t kMaxInput = 1 << 20; // bytes
constexpr unsigned int kSmallestSidePlatform = 3; // ps2: 256 pixels a side
constexpr int kFailedSide = 4; // what a texture map whose image failed reports
constexpr const char* kImageName = "fuzz";

// The process's data folder with the texture map's image file, and a recording device in
// the video platform, so that a texture map loads its image and uploads it.
struct TextureScope {
    TextureScope()
    {
        cFile::SetDataDirectory(folder.GetRoot().c_str());
        eTextureMap named(nullptr);
        named.SetName(kImageName);
        imagePath = named.GetFilename().Get();
        std::filesystem::create_directories(imagePath.parent_path());
        eVideoPlatform::s_pD3DDevice = osGpuDevice::CreateRecording(recorder, 64, 64);
        eVideoPlatform::s_pD3DDeviceContext = &eVideoPlatform::s_pD3DDevice->GetImmediateContext();
    }
    ~TextureScope()
    {
        eVideoPlatform::s_pD3DDeviceContext = nullptr;
        eVideoPlatform::s_pD3DDevice.reset();
    }

    fuzz::ScratchFolder folder;
    std::filesystem::path imagePath;
    osGpuRecorder recorder;
};

// Decodes the bytes and fits the image into platform's largest side; false when either fails.
bool DecodeFor(eImage& image, const uint8_t* data, size_t size, unsigned int platform)
{
    if (!image.Decode(data, size, "fuzz")) {
        return false;
    }
    if (image.GetWidth() < eImage::kMinSide || image.GetHeight() < eImage::kMinSide ||
        image.GetWidth() > eImage::kMaxSide || image.GetHeight() > eImage::kMaxSide) {
        __builtin_trap(); // a decoded image outside the sides a texture takes
    }
    return image.FitInto(eImage::GetMaxTextureSide(platform), "fuzz");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TextureScope scope;
    if (size > kMaxInput) {
        return 0;
    }
    {
        eImage image;
        if (DecodeFor(image, data, size, kSmallestSidePlatform)) {
            volatile uint8_t last = image.GetPixels()[size_t(image.GetWidth()) * size_t(image.GetHeight()) * 4 - 1];
            (void)last;
        }
    }
    eImage expected;
    const bool loads = DecodeFor(expected, data, size, cGetCurrentPlatform());
    scope.folder.WriteFile(scope.imagePath, data, size);
    {
        eTextureMap map(nullptr);
        map.SetFilename(cFilename("%s.png", kImageName)); // names the map and loads its image
        const bool sized = loads ? map.GetWidth() == expected.GetWidth() && map.GetHeight() == expected.GetHeight()
                                 : map.GetWidth() == kFailedSide && map.GetHeight() == kFailedSide;
        if (map.HasPlatformTexture() != loads || !sized) {
            __builtin_trap(); // the texture map disagrees with its image
        }
    }
    scope.recorder.Clear();
    return 0;
}
