#pragma once

// eViewport: a rectangle of the render target in pixels, four signed 32-bit integers
// (x, y, width, height): the view a camera draws into, and the device's viewport and
// scissor rectangles. A plain value: any thread may use distinct values.

#include <cstdint>

class eRect;

struct eViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    constexpr eViewport() = default;
    constexpr eViewport(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight)
        : x(inX), y(inY), width(inWidth), height(inHeight)
    {
    }
    // Each float truncated toward zero. Rectangles come from interface data: a value
    // beyond the 32-bit range saturates and NaN gives 0, where a plain cast is undefined.
    explicit eViewport(const eRect& rect);

    void Set(int32_t inX, int32_t inY, int32_t inWidth, int32_t inHeight) { *this = eViewport(inX, inY, inWidth, inHeight); }

    bool operator==(const eViewport&) const = default;
    bool operator!=(const eViewport&) const = default;
};
