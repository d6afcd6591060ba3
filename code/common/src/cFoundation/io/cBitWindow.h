#pragma once

// The five bytes a value of up to 32 bits touches at any bit offset of a bit stream, as one
// little-endian word: the streams' whole-value reads and writes go through it wherever the
// five bytes lie inside the buffer, instead of byte by byte.

#include <cstdint>

namespace cBitWindow {

constexpr int kBytes = 5; // 32 bits and a shift of up to 7

inline uint64_t Load(const uint8_t* at)
{
    uint64_t window = 0;
    for (int i = kBytes - 1; i >= 0; --i) {
        window = (window << 8) | at[i];
    }
    return window;
}

inline void Store(uint8_t* at, uint64_t window)
{
    for (int i = 0; i < kBytes; ++i, window >>= 8) {
        at[i] = static_cast<uint8_t>(window);
    }
}

// The low `bits` bits set; bits is 0 to 32.
inline uint64_t LowMask(int bits)
{
    return (uint64_t {1} << bits) - 1u;
}

} // namespace cBitWindow
