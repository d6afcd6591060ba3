#pragma once

// The floats outside the ordinary numbers, for the tests of what scripts make of them.

#include <limits>

inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInf = std::numeric_limits<float>::infinity();
