/*
 * Works out one time step of motion toward a goal: speeding up, braking, a spring or a turn.
 * Nothing is kept between calls, so the caller passes its present state each time and applies the
 * result itself. The velocity calls hand back a change to add, in units per tick, and share the
 * templates FollowStep and StopStep between their scalar and vector forms. The turning calls take
 * a factor k such as ComputeDampeningK yields, the share of the way still left. A true result
 * reports arrival, or a step too small to matter.
 */
#include "eRuntime/collision/eMovement.h"

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kPitchLimit = 80.0f;            // degrees either way
constexpr float kRemainingAfterTime = 0.00087f; // 99.913 % gone
constexpr float kNegligibleStopDistance = 1e-5f;
constexpr float kNegligibleSpringStep = 1e-5f; // squared length
constexpr float kNearestLookTarget = 0.01f;

float Ticks(cTimeValue time) { return static_cast<float>(static_cast<int>(time)); }

// The scalar and vector forms of the follow and stop steps are one algorithm: these give
// each form its magnitude and unit direction (a scalar's direction of 0 is +1).
float Magnitude(float v) { return std::fabs(v); }
float Magnitude(const mVec3& v) { return v.Length(); }
float UnitOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }
mVec3 UnitOf(const mVec3& v)
{
    mVec3 unit = v;
    unit.Normalize();
    return unit;
}
float Dot(float a, float b) { return a * b; }
float Dot(const mVec3& a, const mVec3& b) { return a.Dot(b); }
float Scaled(float v, float s) { return v * s; }
mVec3 Scaled(const mVec3& v, float s)
{
    mVec3 out;
    out.Scale(v, s);
    return out;
}
float Difference(float a, float b) { return a - b; }
mVec3 Difference(const mVec3& a, const mVec3& b)
{
    mVec3 out;
    out.Sub(a, b);
    return out;
}
void SetZero(float* out) { *out = 0.0f; }
void SetZero(mVec3* out) { *out = mVec3::Zero(); }

template <class T>
bool FollowStep(float ticks, const T& velocity, const T& current, const T& target, T* outChange, float maxSpeed,
    cTimeValue accelTime, cTimeValue decelTime)
{
    const T toTarget = Difference(target, current);
    const float distance = Magnitude(toTarget);
    const T direction = UnitOf(toTarget);
    const float speed = Magnitude(velocity);
    const float deceleration = maxSpeed / Ticks(decelTime);

    // Arrival needs both tests: close enough to cover in one step at top speed, and slow enough to
    // stop within one step. The change is then zero, so any leftover speed is still in the
    // caller's velocity.
    if (distance <= ticks * maxSpeed && speed <= ticks * deceleration) {
        SetZero(outChange);
        return true;
    }

    // Braking from speed v covers v * v / (2 * deceleration), plus the distance travelled during
    // this step before braking shows.
    float stoppingDistance = speed * speed / (2.0f * deceleration);
    if (speed > 0.0f) {
        stoppingDistance += ticks * speed;
    }
    // Scales the speed by the room left. With speed 2, deceleration 0.1 and one tick, stopping
    // takes 20 + 2 = 22, so at distance 11 the desired speed is 2 * 11 / 22 = 1. At rest the
    // stopping distance is 0 and would divide by zero, hence the switch to maxSpeed.
    const float desiredSpeed = std::fabs(stoppingDistance) <= kNegligibleStopDistance
        ? maxSpeed
        : std::min(speed * distance / stoppingDistance, maxSpeed);

    const T change = Difference(Scaled(direction, desiredSpeed), velocity);
    const float changeSize = Magnitude(change);
    const T changeDirection = UnitOf(change);
    // Braking takes the full deceleration; speeding up takes no more than the change asks,
    // over the whole step, so a long step never carries the speed past the desired one.
    float step = ticks * deceleration;
    // A velocity of zero gives a dot product of 0 and so counts as speeding up.
    if (Dot(velocity, changeDirection) >= 0.0f) {
        step = std::min(changeSize, ticks * maxSpeed / Ticks(accelTime));
    }
    *outChange = Scaled(changeDirection, step);
    return false;
}

template <class T>
bool StopStep(float ticks, const T& velocity, T* outChange, float maxSpeed, cTimeValue stopTime)
{
    const float deceleration = maxSpeed / Ticks(stopTime);
    // Past this test the speed exceeds one step of braking, so the change below cannot reverse the
    // motion. With maxSpeed 8, stopTime 64 and 4 ticks a step takes off 0.5: a speed of 1 drops to
    // 0.5, and the next call returns true.
    if (Magnitude(velocity) <= ticks * deceleration) {
        SetZero(outChange);
        return true;
    }
    *outChange = Scaled(UnitOf(velocity), -ticks * deceleration);
    return false;
}

bool Agree(const mQuat& a, const mQuat& b, float tolerance)
{
    // For unit quaternions this is the cosine of half the angle between them, so a tolerance of
    // 0.0001 admits about 1.6 degrees.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(dot - 1.0f) <= tolerance;
}

} // namespace

float eMovement::ComputeDampeningK(cTimeValue time, cTimeValue dt)
{
    if (static_cast<int>(time) == 0) {
        return 0.0f;
    }
    // The factors of successive steps multiply to the factor of their sum, so the decay does not
    // depend on the frame rate. A dt equal to time leaves 0.00087, and half of it leaves about
    // 0.03.
    return std::pow(kRemainingAfterTime, Ticks(dt) / Ticks(time));
}

bool eMovement::FollowValue(cTimeValue dt, float velocity, float current, float target, float* outVelocityChange,
    float maxSpeed, cTimeValue accelTime, cTimeValue decelTime)
{
    return FollowStep(Ticks(dt), velocity, current, target, outVelocityChange, maxSpeed, accelTime, decelTime);
}

bool eMovement::FollowPos(cTimeValue dt, const mVec3& velocity, const mVec3& current, const mVec3& target,
    mVec3* outVelocityChange, float maxSpeed, cTimeValue accelTime, cTimeValue decelTime)
{
    return FollowStep(Ticks(dt), velocity, current, target, outVelocityChange, maxSpeed, accelTime, decelTime);
}

bool eMovement::FollowPos(cTimeValue dt, float stiffness, float damping, const mVec3& anchor, const mVec3& position,
    const mVec3& reference, float restLength, mVec3* outStep)
{
    const mVec3 fromAnchor = Difference(position, anchor);
    const float length = fromAnchor.Length();
    if (length == 0.0f) {
        // The spring has no direction to push along.
        *outStep = mVec3::Zero();
        return true;
    }
    // The step runs only along the line from the anchor: a positive force pushes away from it, a
    // negative one pulls toward it. At length 4 with restLength 2, stiffness 0.5, one tick and
    // reference equal to position, the force is -1 and the step is 1 toward the anchor.
    const mVec3 along = Scaled(fromAnchor, 1.0f / length);
    const float closing = Scaled(Difference(reference, position), Ticks(dt)).Dot(along) / length;
    const float force = closing * damping + (restLength - length) * stiffness;
    *outStep = Scaled(along, Ticks(dt) * force);
    return outStep->LengthSquared() <= kNegligibleSpringStep;
}

bool eMovement::UpdateToStop(cTimeValue dt, float velocity, float* outVelocityChange, float maxSpeed,
    cTimeValue stopTime)
{
    return StopStep(Ticks(dt), velocity, outVelocityChange, maxSpeed, stopTime);
}

bool eMovement::UpdateToStop(cTimeValue dt, const mVec3& velocity, mVec3* outVelocityChange, float maxSpeed,
    cTimeValue stopTime)
{
    return StopStep(Ticks(dt), velocity, outVelocityChange, maxSpeed, stopTime);
}

bool eMovement::FollowQuat(float k, const mQuat& current, const mQuat& target, mQuat* outResult, float tolerance)
{
    outResult->Slerp(target, current, k);
    // This compares the rotation from before the step, so the snap to the exact target comes on
    // the call that starts within tolerance.
    if (Agree(current, target, tolerance)) {
        *outResult = target;
        return true;
    }
    return false;
}

bool eMovement::FollowLookAt(float k, const mVec3& currentHPR, const mVec3& targetHPR, mVec3* outResultHPR,
    bool clampPitch, float tolerance)
{
    mQuat current;
    current.SetHPR(currentHPR);
    mQuat target;
    target.SetHPR(targetHPR);
    mQuat result;
    result.Slerp(target, current, k);
    result.GetHPR(outResultHPR);
    if (clampPitch) {
        // Only the result is limited; the target keeps its own pitch, and the return value
        // compares the unclamped rotations.
        outResultHPR->y = std::clamp(outResultHPR->y, -kPitchLimit, kPitchLimit);
    }
    return Agree(current, target, tolerance);
}

bool eMovement::FollowLookAt(float k, const mOCS* frame, const mVec3* targetPosition, float roll,
    mVec3* outResultHPR, bool keepAngles, bool clampPitch, float tolerance)
{
    // Written first so that the early return below leaves the caller with the frame's present
    // angles.
    frame->basis.GetHPR(outResultHPR);
    const mVec3 currentHPR = *outResultHPR;

    // Without a target position the frame's own forward axis is used, so only the roll is driven
    // to a new value.
    mVec3 direction = frame->basis[1];
    if (targetPosition) {
        direction = Difference(*targetPosition, frame->origin);
        if (direction.Normalize() <= kNearestLookTarget) {
            return false;
        }
    }

    mVec3 targetHPR = currentHPR;
    if (!keepAngles) {
        float heading = std::atan2(-direction.x, direction.y) * kDegreesPerRadian;
        // Keeps the heading above -180 and up to 180: the direction (0, -1, 0) can come out as
        // -180 and becomes 180.
        if (heading <= -180.0f) {
            heading += 360.0f;
        }
        // Rounding can leave a normalized component just beyond 1, where asin would return NaN.
        const float pitch = std::asin(std::clamp(direction.z, -1.0f, 1.0f)) * kDegreesPerRadian;
        targetHPR = mVec3(heading, pitch, roll);
    }
    return FollowLookAt(k, currentHPR, targetHPR, outResultHPR, clampPitch, tolerance);
}
