#include "eRuntime/render/material/eImage.h"

#include "cFoundation/system/cLog.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// The decoder, with only its PNG reader, and the resizer are built here with their functions
// static, so that they run with the engine's checks and coverage. What this file does not
// call of them goes unused.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_resize.h>
#pragma GCC diagnostic pop

namespace {
constexpr int kChannels = 4;
constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kChunkFrame = 12; // length, type and CRC around a chunk's data

// Texture images are PNGs; the decoder would take other formats too, which no data holds.
bool IsPng(const uint8_t* data, std::size_t size)
{
    return size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

uint32_t ReadBigEndian(const uint8_t* bytes)
{
    return uint32_t {bytes[0]} << 24 | uint32_t {bytes[1]} << 16 | uint32_t {bytes[2]} << 8 | uint32_t {bytes[3]};
}

// Why the chunks of the PNG must not reach the decoder, or null. It would allocate what an
// image-data chunk's length claims before it looks for the data, so a chunk that runs past
// the end of the file is refused; and it would copy an empty first image-data chunk into a
// buffer it has not made yet, a null pointer (undefined, though nothing is copied), which no
// writer of textures stores.
const char* FindUnsafeChunk(const uint8_t* data, std::size_t size)
{
    bool hasImageData = false;
    for (std::size_t at = sizeof(kSignature); at + 8 <= size;) {
        const uint32_t length = ReadBigEndian(data + at);
        const uint8_t* const type = data + at + 4;
        if (uint64_t {length} + kChunkFrame > size - at) {
            return "a chunk runs past the end of the file";
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (length == 0 && !hasImageData) {
                return "its first image data chunk is empty";
            }
            hasImageData = true;
        }
        at += kChunkFrame + length;
    }
    return nullptr;
}
} // namespace

int eImage::GetMaxTextureSide(unsigned int platform)
{
    // pc, gc, xbox, ps2, psp, pcr, ps3, x360, wii, switch, ps4, xb1.
    static constexpr int kSides[] = {2048, 512, 2048, 256, 512, 2048, 2048, 2048, 1024, 2048, 2048, 2048};
    return platform < std::size(kSides) ? kSides[platform] : 256;
}

void eImage::cFree::operator()(uint8_t* pixels) const { std::free(pixels); }

bool eImage::Decode(const uint8_t* data, std::size_t size, const char* name)
{
    m_pixels.reset();
    m_width = m_height = 0;
    if (size > static_cast<std::size_t>(INT_MAX)) {
        cLogError_("Texture [%s]: the image file is too large (%zu bytes)", name, size);
        return false;
    }
    const int bytes = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header alone tells the size, so a huge image is refused before it is allocated.
    if (!IsPng(data, size) || stbi_info_from_memory(data, bytes, &width, &height, &channels) == 0) {
        cLogError_("Texture [%s]: the image cannot be decoded (%s)", name, stbi_failure_reason());
        return false;
    }
    if (const char* const reason = FindUnsafeChunk(data, size)) {
        cLogError_("Texture [%s]: the image cannot be decoded (%s)", name, reason);
        return false;
    }
    if (width > kMaxSide || height > kMaxSide) {
        cLogError_("Texture [%s]: the image is too large [%i x %i]", name, width, height);
        return false;
    }
    if (width < kMinSide || height < kMinSide) {
        cLogWarn_("Invalid texture size ( width/height < 32 ): %s", name);
        return false;
    }
    uint8_t* const pixels = stbi_load_from_memory(data, bytes, &width, &height, &channels, kChannels);
    if (pixels == nullptr) {
        cLogError_("Texture [%s]: the image cannot be decoded (%s)", name, stbi_failure_reason());
        return false;
    }
    m_pixels.reset(pixels);
    m_width = width;
    m_height = height;
    return true;
}

bool eImage::FitInto(int maxSide, const char* name)
{
    if (m_width <= maxSide && m_height <= maxSide) {
        return true;
    }
    int width = maxSide;
    int height = maxSide;
    if (m_width <= m_height) {
        width = maxSide * m_width / m_height;
    } else {
        height = maxSide * m_height / m_width;
    }
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    cLogWarn_("Texture [%s] [%i x %i] will be downsampled to [%i x %i]", name, m_width, m_height, width, height);
    auto* const resized = static_cast<uint8_t*>(std::malloc(std::size_t(width) * std::size_t(height) * kChannels));
    if (resized == nullptr) {
        cLogError_("Texture [%s]: no memory to downsample the image", name);
        return false;
    }
    stbir_resize_uint8(m_pixels.get(), m_width, m_height, 0, resized, width, height, 0, kChannels);
    m_pixels.reset(resized);
    m_width = width;
    m_height = height;
    return true;
}
