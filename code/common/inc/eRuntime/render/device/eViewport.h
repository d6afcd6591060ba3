#pragma once

// eViewport: a rectangle of the render target in pixels, four signed 32-bit integers
// (x, y, width, height). Used for viewports and scissor rectangles. A plain value.

#include <cstdint>

struct eViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    bool operator==(const eViewport&) const = default;
};
