#pragma once

// gcCameraSpringOf: a value the game camera animates, approaching its desired value with a
// limited speed and bounded acceleration; for floats (field of view, zoom, fog, weather, the
// follow modes' distances and heights), vectors (colours) and angle triples (orientations,
// whose angles wrap and whose pitch stays clamped). A plain value, owned by the camera or
// the mode record that holds it.

#include "mAlgebra/mVec3.h"

#include "cFoundation/system/cTimeValue.h"

// Heading, pitch and roll in degrees: a heading of 0 looks along +Y and grows towards -X,
// pitch grows upwards.
struct gcCameraHPR {
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;

    bool operator==(const gcCameraHPR&) const = default;
};

// The angle rules of the camera, written once.
namespace gcCameraAngles {
constexpr float kMaxPitch = 89.9f;
// One step towards -180 to 180: 360 off above 180, 360 on below -180.
float Wrap(float degrees);
// The difference taken the short way: beyond 180 in magnitude, 360 the other way.
float ShortWay(float difference);
float ClampPitch(float degrees);
// (-sin h cos p, cos h cos p, sin p).
mVec3 Forward(float heading, float pitch);
// The heading and pitch that look along direction (any length above 0); -180 becomes 180.
float HeadingOf(const mVec3& direction);
float PitchOf(const mVec3& direction);
} // namespace gcCameraAngles

template <class V>
struct gcCameraSpringOf {
    V current {};
    V desired {};
    V velocity {};
    float acceleration = 1.0f; // factors of the approach
    float deceleration = 1.0f;
    float maxSpeed = 100000.0f; // units (or degrees) per second

    // One step of length s seconds (s > 0; invS = 1 / s).
    void Update(float s, float invS);
    // desired = value; over time (maximum speed = distance / time), or, for a time of 0 or
    // less, a cut (current = value, at rest).
    void SetTarget(const V& value, cTimeValue time);

    // A cut: value taken at once as current and desired, at rest.
    void Snap(const V& value)
    {
        current = desired = value;
        velocity = V {};
    }
    void SetFactors(float inAcceleration, float inDeceleration)
    {
        acceleration = inAcceleration;
        deceleration = inDeceleration;
    }
};
using gcCameraSpring = gcCameraSpringOf<float>;
using gcCameraVecSpring = gcCameraSpringOf<mVec3>;
using gcCameraHPRSpring = gcCameraSpringOf<gcCameraHPR>;

template <>
void gcCameraSpring::Update(float s, float invS);
template <>
void gcCameraVecSpring::Update(float s, float invS);
template <>
void gcCameraHPRSpring::Update(float s, float invS);
template <>
void gcCameraSpring::SetTarget(const float& value, cTimeValue time);
template <>
void gcCameraVecSpring::SetTarget(const mVec3& value, cTimeValue time);
