#pragma once

// eColor: the colour value of the whole system, one 32-bit word 0xAARRGGBB (in memory on a
// little-endian machine: blue, green, red, alpha). A plain value without identity: copied
// freely, any thread may use distinct values.

#include <cstdint>

class eColor {
public:
    // 0: transparent black.
    constexpr eColor() = default;
    constexpr eColor(uint32_t color) : m_color(color) {}

    constexpr eColor& operator=(const eColor& other) = default;

    // The word 0xAARRGGBB.
    constexpr operator uint32_t() const { return m_color; }

private:
    uint32_t m_color = 0; // 0xAARRGGBB
};

static_assert(sizeof(eColor) == 4, "eColor is stored and streamed as one 32-bit word");
