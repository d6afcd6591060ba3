#pragma once

// gcFloatToInt: how scripts turn a value into an integer: truncated toward zero, with NaN
// giving 0 and values beyond the 32-bit range giving its nearest end, so that no script
// value can reach the undefined conversions of the language.

#include <cstdint>
#include <limits>

constexpr int32_t gcFloatToInt(float value)
{
    if (value != value) {
        return 0;
    }
    // 2^31 is exactly representable; every float below it truncates into range.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -kLimit) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}
