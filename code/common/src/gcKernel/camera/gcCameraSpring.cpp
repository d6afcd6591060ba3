#include "gcKernel/camera/gcCameraSpring.h"

#include "mAlgebra/mAngle.h"

#include <algorithm>
#include <cmath>

float gcCameraAngles::Wrap(float degrees)
{
    return mAngle::WrapOnce(degrees);
}

float gcCameraAngles::ShortWay(float difference)
{
    if (std::fabs(difference) <= 180.0f) {
        return difference;
    }
    return difference >= 0.0f ? difference - 360.0f : difference + 360.0f;
}

float gcCameraAngles::ClampPitch(float degrees)
{
    return std::min(std::max(degrees, -kMaxPitch), kMaxPitch);
}

mVec3 gcCameraAngles::Forward(float heading, float pitch)
{
    mVec3 forward;
    forward.SetHP(heading, pitch);
    return forward;
}

float gcCameraAngles::HeadingOf(const mVec3& direction)
{
    return direction.GetH();
}

// The arcsine of the up component of the unit direction, so that any length gives the same.
float gcCameraAngles::PitchOf(const mVec3& direction)
{
    return mAngle::Pitch(direction.z / direction.Length());
}

namespace {

// Clamped to [-limit, limit] without std::clamp, whose bounds must be ordered: a limit
// that a script made negative or NaN must not break the step.
float ClampMagnitude(float value, float limit)
{
    return std::min(std::max(value, -limit), limit);
}

// Steps 1 to 3 of the scalar approach: the velocity after one step of s seconds towards a
// value difference away. A value that is only slowing down (the target velocity on the
// velocity's side, 0 counting as positive, and no faster) takes the acceleration it needs.
float StepVelocity(float difference, float velocity, float s, float invS, float acceleration, float deceleration,
                   float maxSpeed)
{
    const float target = ClampMagnitude(difference * invS * deceleration, maxSpeed);
    float needed = (target - velocity) * invS;
    const float allowed = acceleration * maxSpeed * invS;
    const bool slowingDown = (target >= 0.0f) == (velocity >= 0.0f) && std::fabs(target) <= std::fabs(velocity);
    if (std::fabs(needed) > allowed && !slowingDown) {
        needed = ClampMagnitude(needed, allowed);
    }
    return velocity + needed * s;
}

// The angle form of the scalar step for one angle: the difference taken the short way,
// the new angle wrapped.
void StepAngle(float& current, float desired, float& velocity, float s, float invS, float acceleration,
               float deceleration, float maxSpeed)
{
    const float difference = gcCameraAngles::ShortWay(desired - current);
    velocity = StepVelocity(difference, velocity, s, invS, acceleration, deceleration, maxSpeed);
    current = gcCameraAngles::Wrap(current + velocity * s);
}

// The unit vector of v, or v itself when it has no length.
mVec3 UnitOrSelf(const mVec3& v)
{
    mVec3 unit = v;
    unit.Normalize();
    return unit;
}

// The maximum speed that covers distance in time (positive).
float SpeedOver(float distance, cTimeValue time)
{
    return distance / time.GetSeconds();
}

} // namespace

template <>
void gcCameraSpring::Update(float s, float invS)
{
    velocity = StepVelocity(desired - current, velocity, s, invS, acceleration, deceleration, maxSpeed);
    current += velocity * s;
}

template <>
void gcCameraHPRSpring::Update(float s, float invS)
{
    StepAngle(current.heading, desired.heading, velocity.heading, s, invS, acceleration, deceleration, maxSpeed);
    StepAngle(current.pitch, desired.pitch, velocity.pitch, s, invS, acceleration, deceleration, maxSpeed);
    StepAngle(current.roll, desired.roll, velocity.roll, s, invS, acceleration, deceleration, maxSpeed);
    current.pitch = gcCameraAngles::ClampPitch(current.pitch);
}

// The approach of step 6: along the line to the desired value, the change of velocity
// limited as a whole.
template <>
void gcCameraVecSpring::Update(float s, float invS)
{
    mVec3 toDesired;
    toDesired.Sub(desired, current);
    const float distance = toDesired.Length();
    const mVec3 direction = UnitOrSelf(toDesired);
    const float speed = distance * invS * deceleration;
    mVec3 target;
    target.Scale(direction, ClampMagnitude(speed, maxSpeed));

    mVec3 change;
    change.Sub(target, velocity);
    float used = change.Length() * invS;
    const float allowed = acceleration * maxSpeed * invS;
    const bool slowingDown = velocity.Dot(target) >= 0.0f && speed <= velocity.Length();
    if (used > allowed && !slowingDown) {
        used = allowed;
    }
    velocity.AddScaled(UnitOrSelf(change), used * s);
    current.AddScaled(velocity, s);
}

// A time that is not positive is a cut: a negative one from a script would give a negative
// maximum speed, which drives the value away from its target.
template <>
void gcCameraSpring::SetTarget(const float& value, cTimeValue time)
{
    desired = value;
    if (time > 0) {
        maxSpeed = SpeedOver(std::fabs(value - current), time);
    } else {
        current = value;
        velocity = 0.0f;
    }
}

template <>
void gcCameraVecSpring::SetTarget(const mVec3& value, cTimeValue time)
{
    desired = value;
    if (time > 0) {
        maxSpeed = SpeedOver(value.Distance(current), time);
    } else {
        current = value;
        velocity = mVec3(0.0f, 0.0f, 0.0f);
    }
}
