#pragma once

// mAngle: the angle conversions and trigonometry of the math library and of the engine
// code that computes with angles (cameras, fields of view). Angles are degrees at every
// interface; the trigonometric functions are the C library's double-precision ones with
// their results rounded to float, so that every caller gets the same bits whichever type
// it goes through. Pure functions: any thread.

#include <bit>
#include <cmath>
#include <cstdint>

namespace mAngle {

inline constexpr float kDegToRad = 0.0174532924f;
inline constexpr float kRadToDeg = 57.2957802f;
static_assert(std::bit_cast<uint32_t>(kDegToRad) == 0x3C8EFA35u);
static_assert(std::bit_cast<uint32_t>(kRadToDeg) == 0x42652EE1u);

inline float ToRadians(float degrees) { return degrees * kDegToRad; }
inline float ToDegrees(float radians) { return radians * kRadToDeg; }

inline float Sin(float radians) { return static_cast<float>(std::sin(static_cast<double>(radians))); }
inline float Cos(float radians) { return static_cast<float>(std::cos(static_cast<double>(radians))); }
inline float Acos(float v) { return static_cast<float>(std::acos(static_cast<double>(v))); }
inline float Asin(float v) { return static_cast<float>(std::asin(static_cast<double>(v))); }
inline float Tan(float radians) { return static_cast<float>(std::tan(static_cast<double>(radians))); }
inline float Atan(float v) { return static_cast<float>(std::atan(static_cast<double>(v))); }
inline float Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

inline float ClampUnit(float v) { return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v); }

// Heading of the direction (x, y) in degrees: 0 along +Y, positive toward -X,
// brought into (-180, 180] so that -Y reads 180 and never -180.
inline float Heading(float x, float y)
{
    const float heading = ToDegrees(Atan2(-x, y));
    return heading <= -180.0f ? heading + 360.0f : heading;
}

// A heading, or a difference of headings, in degrees wrapped once toward -180..180: above
// 180 it loses 360, below -180 it gains 360, and more than a turn out stays out.
inline float WrapOnce(float degrees)
{
    if (degrees > 180.0f) {
        return degrees - 360.0f;
    }
    return degrees < -180.0f ? degrees + 360.0f : degrees;
}

// Pitch in degrees, [-90, 90], of a unit direction whose up component is z; z is
// clamped first so that rounding just past 1 gives 90 rather than NaN.
inline float Pitch(float z) { return ToDegrees(Asin(ClampUnit(z))); }

} // namespace mAngle
