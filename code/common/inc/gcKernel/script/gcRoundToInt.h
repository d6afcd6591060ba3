#pragma once

// gcRoundToInt: how scripts round a value to an integer: the nearest one, halves away from
// zero (value + 0.5, or value - 0.5 below zero, in float, then truncated), defined for every
// float as cTruncateToInt32 is, which scripts use where they truncate.

#include "cFoundation/system/cFloatToInt.h"

#include <cstdint>

constexpr int32_t gcRoundToInt(float value)
{
    return cTruncateToInt32(value < 0.0f ? value - 0.5f : value + 0.5f);
}
