#pragma once

// cFloatToInt: float-to-integer conversions defined for every input. The value is cut toward
// zero as a cast would cut it, saturated at the limits of the integer type, and 0 for NaN; a
// plain cast of a value outside the type's range is undefined. Inside the range each gives
// exactly the cast's result. Callers that keep only some low bits cast the result down.
// cTruncateToRange holds the result to a range of the caller's own.

#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

template <std::integral Int, std::floating_point Float>
    requires(!std::same_as<Int, bool>)
constexpr Int cTruncateTo(Float value)
{
    using Limits = std::numeric_limits<Int>;
    // Both limits are exact in every floating type: 2^digits past the highest value, and 0
    // or -2^digits at the lowest.
    constexpr Float kPastHighest = Float(Limits::max() / 2 + 1) * Float(2);
    constexpr Float kLowest = Float(Limits::min());
    if (value != value) { // NaN
        return 0;
    }
    if (value >= kPastHighest) {
        return Limits::max();
    }
    if (value <= kLowest) {
        return Limits::min();
    }
    return static_cast<Int>(value);
}

// value cut toward zero and held to [lowest, highest], as a cast after clamping the float to
// that range gives it; NaN gives 0 held to the range.
template <std::integral Int, std::floating_point Float>
    requires(!std::same_as<Int, bool>)
constexpr Int cTruncateToRange(Float value, std::type_identity_t<Int> lowest, std::type_identity_t<Int> highest)
{
    const Int truncated = cTruncateTo<Int>(value);
    return truncated < lowest ? lowest : truncated > highest ? highest : truncated;
}

constexpr int64_t cTruncateToInt(float value)
{
    return cTruncateTo<int64_t>(value);
}

constexpr int32_t cTruncateToInt32(float value)
{
    return cTruncateTo<int32_t>(value);
}
