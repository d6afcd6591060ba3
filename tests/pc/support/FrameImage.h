#pragma once

// A frame the launcher wrote as a PNG (EMBERLAKE_CAPTURE), read back for the sample maps'
// checks: where the default camera of a viewport sees a world point, the colours there, and
// how two frames differ.

#include "sample/SampleLayout.h"

#include <stb_image.h>

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace starter_run {

// The viewport's default camera: at the origin looking along +y, +z up, its horizontal field
// of view the configuration's default "Horizontal FOV Initial" across the window's width.
inline constexpr double kHorizontalFov = 75.0; // degrees
inline constexpr int kProbeRadius = 2; // pixels each side of a probe's centre that it averages

struct Colour {
    double r, g, b;

    double Sum() const { return r + g + b; }
    // Red, green and blue over their sum: the hue and saturation without the brightness, which
    // the lighting and each image's pattern change.
    std::array<double, 3> Chroma() const { return {r / Sum(), g / Sum(), b / Sum()}; }
};

// The colour of a 0xRRGGBB word.
inline Colour FromWord(uint32_t word)
{
    return {double((word >> 16) & 0xFF), double((word >> 8) & 0xFF), double(word & 0xFF)};
}

class FrameImage {
public:
    explicit FrameImage(const char* path)
    {
        int channels = 0;
        m_pixels = stbi_load(path, &m_width, &m_height, &channels, 3);
    }
    ~FrameImage() { stbi_image_free(m_pixels); }
    FrameImage(const FrameImage&) = delete;
    FrameImage& operator=(const FrameImage&) = delete;

    bool IsLoaded() const { return m_pixels != nullptr; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // Where the default camera sees the world point p, in pixels, with the probe's square
    // about it inside the frame.
    bool Project(const sample::Point& p, int* outX, int* outY) const
    {
        if (p.y <= 0.0f) {
            return false;
        }
        const double focal = 0.5 * m_width / std::tan(0.5 * kHorizontalFov * std::numbers::pi / 180.0);
        *outX = int(std::lround(0.5 * m_width + p.x / p.y * focal));
        *outY = int(std::lround(0.5 * m_height - p.z / p.y * focal));
        return *outX - kProbeRadius >= 0 && *outY - kProbeRadius >= 0 && *outX + kProbeRadius < m_width &&
               *outY + kProbeRadius < m_height;
    }

    // The colour of the pixel at (x, y), which is inside the frame.
    Colour At(int x, int y) const
    {
        const unsigned char* const p = m_pixels + 3 * (y * m_width + x);
        return {double(p[0]), double(p[1]), double(p[2])};
    }

    // The mean colour of the probe's square about (x, y).
    Colour Mean(int x, int y) const
    {
        Colour sum {0, 0, 0};
        int count = 0;
        for (int dy = -kProbeRadius; dy <= kProbeRadius; ++dy) {
            for (int dx = -kProbeRadius; dx <= kProbeRadius; ++dx) {
                const Colour c = At(x + dx, y + dy);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                ++count;
            }
        }
        return {sum.r / count, sum.g / count, sum.b / count};
    }

    // The number of pixels whose bytes differ from those of other, the first of them (in
    // reading order) in outFirst; -1 when the frames' sizes differ.
    long CountDifferentPixels(const FrameImage& other, std::array<int, 2>* outFirst) const
    {
        if (m_width != other.m_width || m_height != other.m_height) {
            return -1;
        }
        long count = 0;
        for (int i = 0; i < m_width * m_height; ++i) {
            if (std::memcmp(m_pixels + 3 * i, other.m_pixels + 3 * i, 3) != 0) {
                if (count++ == 0) {
                    *outFirst = {i % m_width, i / m_width};
                }
            }
        }
        return count;
    }

private:
    int m_width = 0;
    int m_height = 0;
    unsigned char* m_pixels = nullptr;
};

} // namespace starter_run
