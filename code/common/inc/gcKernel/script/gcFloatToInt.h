#pragma once

// gcFloatToInt: how scripts turn a value into an integer: truncated toward zero, with NaN
// giving 0 and values beyond the 32-bit range giving its nearest end, so that no script
// value can reach the undefined conversions of the language. gcRoundToInt: the same for
// the nearest integer.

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

// The nearest integer, halves away from zero (value + 0.5, or value - 0.5 below zero, in
// float, then truncated); saturating as gcFloatToInt.
constexpr int32_t gcRoundToInt(float value)
{
    return gcFloatToInt(value < 0.0f ? value - 0.5f : value + 0.5f);
}
