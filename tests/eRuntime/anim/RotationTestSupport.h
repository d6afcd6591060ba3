#pragma once

// Rotations for the animation tests: a turn about z given in degrees, and a check that two
// quaternions stand for the same rotation to within the precision of stored keys. Main test
// thread.

#include "mAlgebra/mQuat.h"

#include <gtest/gtest.h>

#include <cmath>

inline constexpr float kDegrees = 0.017453292f; // radians per degree

// A rotation component after 1/16384 steps and a slerp.
inline constexpr float kQuantised = 2e-4f;

// The stored rotation by degrees about z. As a basis its rows turn clockwise seen from +z:
// the x axis goes to (cos d, -sin d, 0), the y axis to (sin d, cos d, 0).
inline mQuat RotationZ(float degrees)
{
    return mQuat(0.0f, 0.0f, std::sin(degrees * 0.5f * kDegrees), std::cos(degrees * 0.5f * kDegrees));
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const mQuat& q, const mQuat& expected)
{
    for (const float sign : {1.0f, -1.0f}) {
        if (std::fabs(q.x - sign * expected.x) <= kQuantised && std::fabs(q.y - sign * expected.y) <= kQuantised &&
            std::fabs(q.z - sign * expected.z) <= kQuantised && std::fabs(q.w - sign * expected.w) <= kQuantised) {
            return ::testing::AssertionSuccess();
        }
    }
    return ::testing::AssertionFailure() << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ", "
                                         << expected.w << ")";
}
