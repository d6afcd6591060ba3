// Texture images: a PNG file as the data folder may hold it, decoded to the pixels a
// texture uploads and, when larger than the smallest platform side, downsampled. Broken,
// truncated and huge images must fail with no pixels, never read or write outside the
// buffers or allocate without bound.

#include "support/FuzzSupport.h"

#include "eRuntime/render/material/eImage.h"

namespace {
constexpr size_t kMaxInput = 1 << 20; // bytes
constexpr unsigned int kSmallestSidePlatform = 3; // ps2: 256 pixels a side
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > kMaxInput) {
        return 0;
    }
    eImage image;
    if (image.Decode(data, size, "fuzz")) {
        if (image.GetWidth() < eImage::kMinSide || image.GetHeight() < eImage::kMinSide ||
            image.GetWidth() > eImage::kMaxSide || image.GetHeight() > eImage::kMaxSide) {
            __builtin_trap(); // a decoded image outside the sides a texture takes
        }
        image.FitInto(eImage::GetMaxTextureSide(kSmallestSidePlatform), "fuzz");
        volatile uint8_t last = image.GetPixels()[size_t(image.GetWidth()) * size_t(image.GetHeight()) * 4 - 1];
        (void)last;
    }
    return 0;
}
