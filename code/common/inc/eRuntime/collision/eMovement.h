#pragma once

// eMovement: one step of damped motion toward a goal: accelerate toward a target and brake
// to stop on it, brake to a stop, spring toward a rest length, and turn toward a look
// direction with a damping factor that does not depend on the frame rate. Each function
// computes the step and leaves the integration to the caller; each returns true when the
// goal is reached. Times count as their ticks (600 a second), so speeds are units per
// tick; angles are heading, pitch and roll in degrees. Stateless: any thread.

#include "cFoundation/system/cTimeValue.h"

class mOCS;
class mQuat;
class mVec3;

class eMovement {
public:
    // The share of a remaining difference still left after dt when 99.913 % of it is to be
    // gone after time; 0 for a zero time (the next step lands on the goal).
    static float ComputeDampeningK(cTimeValue time, cTimeValue dt);

    // The velocity change for this step toward target: accelerate over accelTime up to
    // maxSpeed, and brake at maxSpeed / decelTime so as to stop on the target.
    static bool FollowValue(cTimeValue dt, float velocity, float current, float target, float* outVelocityChange,
        float maxSpeed, cTimeValue accelTime, cTimeValue decelTime);
    static bool FollowPos(cTimeValue dt, const mVec3& velocity, const mVec3& current, const mVec3& target,
        mVec3* outVelocityChange, float maxSpeed, cTimeValue accelTime, cTimeValue decelTime);

    // A damped spring step along the line from anchor to position toward restLength;
    // reference is where the position was, so the closing speed damps the step. A position
    // on the anchor has no line to move along: the step is zero.
    static bool FollowPos(cTimeValue dt, float stiffness, float damping, const mVec3& anchor, const mVec3& position,
        const mVec3& reference, float restLength, mVec3* outStep);

    // The velocity change that brakes to a stop within stopTime from maxSpeed.
    static bool UpdateToStop(cTimeValue dt, float velocity, float* outVelocityChange, float maxSpeed,
        cTimeValue stopTime);
    static bool UpdateToStop(cTimeValue dt, const mVec3& velocity, mVec3* outVelocityChange, float maxSpeed,
        cTimeValue stopTime);

    // k is the share of the current orientation that remains (ComputeDampeningK). True,
    // with the result on the target, once the two agree within tolerance.
    static bool FollowQuat(float k, const mQuat& current, const mQuat& target, mQuat* outResult, float tolerance);
    // The same on angle sets; clampPitch keeps the result's pitch within ±80 degrees.
    static bool FollowLookAt(float k, const mVec3& currentHPR, const mVec3& targetHPR, mVec3* outResultHPR,
        bool clampPitch, float tolerance);
    // Turns frame toward targetPosition (toward its own y axis without one), rolled by
    // roll; keepAngles keeps the current angles as the goal. False, with the frame's
    // angles in the result, when the target is within 0.01 of the frame's origin.
    static bool FollowLookAt(float k, const mOCS* frame, const mVec3* targetPosition, float roll, mVec3* outResultHPR,
        bool keepAngles, bool clampPitch, float tolerance);
};
