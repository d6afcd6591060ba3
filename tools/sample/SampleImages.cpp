#include "sample/SampleImages.h"

#include "sample/SampleLayout.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sample {

namespace {

constexpr int kSide = 64; // pixels
constexpr int kChannels = 3;

// A fixed noise in -1 to 1 for each pixel.
float Noise(int x, int y)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 32767.5f - 1.0f;
}

// The brightness of the image's pixel (x, y), about 1.
float Brightness(Image image, int x, int y)
{
    switch (image) {
    case Image::kConcrete: { // poured slabs with seams
        const bool seam = x % 32 == 0 || y % 32 == 0;
        return (seam ? 0.85f : 1.0f) + 0.06f * Noise(x, y);
    }
    case Image::kWood: { // planks across, each its own shade, with grain
        const int plank = y / 16;
        const bool seam = y % 16 == 0;
        const float shade = 0.92f + 0.05f * static_cast<float>(plank % 3);
        const float grain = 0.05f * std::sin(0.35f * static_cast<float>(x) + 1.7f * static_cast<float>(plank));
        return seam ? 0.75f : shade + grain + 0.02f * Noise(x, y);
    }
    case Image::kCrate: { // a frame and a brace over upright boards
        const bool frame = x < 6 || y < 6 || x >= kSide - 6 || y >= kSide - 6;
        const bool brace = std::abs(x - y) < 4;
        const bool board = x % 16 == 0;
        return (frame ? 0.75f : brace ? 0.88f : board ? 0.9f : 1.0f) + 0.03f * Noise(x, y);
    }
    case Image::kSky: { // lighter towards the horizon across the middle, the top and bottom rows alike
        const float fromMiddle = std::fabs(2.0f * static_cast<float>(y) / static_cast<float>(kSide - 1) - 1.0f);
        return 1.15f - 0.35f * fromMiddle;
    }
    case Image::kLoading: // dark above, glowing towards the bottom, with sparks
        return 0.3f + 0.6f * static_cast<float>(y) / static_cast<float>(kSide - 1) + 0.04f * Noise(x, y);
    case Image::kPlayer: // a plain cloth
        return 1.0f + 0.04f * Noise(x, y);
    }
    return 1.0f;
}

uint32_t BaseColour(Image image)
{
    switch (image) {
    case Image::kConcrete:
        return kConcreteColour;
    case Image::kWood:
        return kWoodColour;
    case Image::kCrate:
        return kCrateColour;
    case Image::kSky:
        return kSkyColour;
    case Image::kLoading:
        return kLoadingColour;
    case Image::kPlayer:
        return kPlayerColour;
    }
    return 0;
}

} // namespace

bool WriteImage(Image image, const char* path)
{
    const uint32_t base = BaseColour(image);
    std::vector<uint8_t> pixels;
    pixels.reserve(kSide * kSide * kChannels);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const float brightness = Brightness(image, x, y);
            for (const int shift : {16, 8, 0}) {
                const float channel = static_cast<float>((base >> shift) & 0xFF) * brightness;
                pixels.push_back(static_cast<uint8_t>(std::clamp(std::lround(channel), 0L, 255L)));
            }
        }
    }
    return stbi_write_png(path, kSide, kSide, kChannels, pixels.data(), kSide * kChannels) != 0;
}

bool WriteParticleImage(const char* path)
{
    constexpr int kCell = kSide / 2;
    constexpr int kRgba = 4;
    std::vector<uint8_t> pixels;
    pixels.reserve(kSide * kSide * kRgba);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // The distance from the cell's centre, 1 at its edge, a little uneven so that
            // the four puffs differ.
            const float dx = (static_cast<float>(x % kCell) + 0.5f) / (0.5f * kCell) - 1.0f;
            const float dy = (static_cast<float>(y % kCell) + 0.5f) / (0.5f * kCell) - 1.0f;
            const float distance = std::sqrt(dx * dx + dy * dy) * (1.0f + 0.08f * Noise(x / 4, y / 4));
            const float fall = std::clamp(1.0f - distance, 0.0f, 1.0f);
            const float alpha = fall * fall * (3.0f - 2.0f * fall); // smooth to the rim
            pixels.insert(pixels.end(), {255, 255, 255, static_cast<uint8_t>(std::lround(255.0f * alpha))});
        }
    }
    return stbi_write_png(path, kSide, kSide, kRgba, pixels.data(), kSide * kRgba) != 0;
}

} // namespace sample
