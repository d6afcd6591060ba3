#include "eRuntime/collision/eMovement.h"

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(eMovementTest, DampeningIsIndependentOfTheStepLength)
{
    EXPECT_EQ(eMovement::ComputeDampeningK(0, 20), 0.0f);
    EXPECT_FLOAT_EQ(eMovement::ComputeDampeningK(600, 600), 0.00087f);
    // Two steps of 10 ticks leave what one step of 20 leaves.
    const float ten = eMovement::ComputeDampeningK(300, 10);
    EXPECT_NEAR(ten * ten, eMovement::ComputeDampeningK(300, 20), 1e-6f);
}

// Integrates FollowValue from rest at 0 toward target; returns the steps until arrival.
int StepsToArrive(float target, float maxSpeed, float* outPeak, float* outEnd)
{
    float velocity = 0.0f;
    float position = 0.0f;
    *outPeak = 0.0f;
    for (int step = 0; step < 10000; ++step) {
        float change = 0.0f;
        if (eMovement::FollowValue(10, velocity, position, target, &change, maxSpeed, 60, 120)) {
            *outEnd = position;
            return step;
        }
        velocity += change;
        position += velocity * 10.0f;
        *outPeak = std::max(*outPeak, std::fabs(velocity));
    }
    *outEnd = position;
    return -1;
}

TEST(eMovementTest, FollowingAValueSpeedsUpCapsAndStopsOnTheTarget)
{
    for (const float target : { 10.0f, -10.0f, 0.5f }) {
        SCOPED_TRACE(target);
        float peak = 0.0f;
        float end = 0.0f;
        EXPECT_GT(StepsToArrive(target, 0.01f, &peak, &end), 0);
        EXPECT_LE(peak, 0.01f + 1e-6f);
        // Arrival means within one step's travel at full speed.
        EXPECT_NEAR(end, target, 10.0f * 0.01f);
    }
}

TEST(eMovementTest, FollowValueAcceleratesAndBrakesAtTheirOwnRates)
{
    struct Case {
        const char* what;
        float velocity, current, target, expected;
    };
    // maxSpeed 1 per tick, accel over 100 ticks, decel over 50, dt 1 tick.
    const Case cases[] = {
        { "on the target at rest", 0.0f, 5.0f, 5.0f, 0.0f },
        { "from rest, at the acceleration rate", 0.0f, 0.0f, 1000.0f, 0.01f },
        { "backwards from rest", 0.0f, 0.0f, -1000.0f, -0.01f },
        { "close and fast, at the deceleration rate", 1.0f, 0.0f, 5.0f, -0.02f },
        { "moving away, at the deceleration rate", -1.0f, 0.0f, 1000.0f, 0.02f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float change = 99.0f;
        const bool arrived = eMovement::FollowValue(1, c.velocity, c.current, c.target, &change, 1.0f, 100, 50);
        EXPECT_EQ(arrived, c.expected == 0.0f);
        EXPECT_NEAR(change, c.expected, 1e-6f);

        // Along an axis, the vector form gives the same step.
        mVec3 vectorChange;
        EXPECT_EQ(eMovement::FollowPos(1, mVec3(0.0f, c.velocity, 0.0f), mVec3(0.0f, c.current, 0.0f),
                      mVec3(0.0f, c.target, 0.0f), &vectorChange, 1.0f, 100, 50),
            arrived);
        EXPECT_TRUE(vectorChange.ApproxEqual(mVec3(0.0f, change, 0.0f), 1e-6f));
    }
}

TEST(eMovementTest, StoppingBrakesAgainstTheVelocityUntilAStepStopsIt)
{
    float change = 99.0f;
    EXPECT_TRUE(eMovement::UpdateToStop(10, 0.05f, &change, 1.0f, 100));
    EXPECT_EQ(change, 0.0f);
    EXPECT_FALSE(eMovement::UpdateToStop(10, -0.5f, &change, 1.0f, 100));
    EXPECT_FLOAT_EQ(change, 0.1f);

    mVec3 vectorChange;
    EXPECT_FALSE(eMovement::UpdateToStop(10, mVec3(3.0f, 4.0f, 0.0f), &vectorChange, 1.0f, 100));
    EXPECT_TRUE(vectorChange.ApproxEqual(mVec3(-0.06f, -0.08f, 0.0f), 1e-6f));
    EXPECT_TRUE(eMovement::UpdateToStop(10, mVec3(0.03f, 0.04f, 0.0f), &vectorChange, 1.0f, 100));
    EXPECT_TRUE(vectorChange.ApproxEqual(mVec3::Zero(), 0.0f));
}

TEST(eMovementTest, TheSpringPullsTowardItsRestLength)
{
    const mVec3 anchor(1.0f, 1.0f, 0.0f);
    mVec3 step;
    // Stretched to 3 with rest 2: pulled back toward the anchor along x.
    EXPECT_FALSE(eMovement::FollowPos(1, 0.5f, 0.0f, anchor, mVec3(4.0f, 1.0f, 0.0f), mVec3(4.0f, 1.0f, 0.0f),
        2.0f, &step));
    EXPECT_TRUE(step.ApproxEqual(mVec3(-0.5f, 0.0f, 0.0f), 1e-6f));
    // Moving outward since the last step adds damping against the motion.
    mVec3 damped;
    eMovement::FollowPos(1, 0.5f, 1.0f, anchor, mVec3(4.0f, 1.0f, 0.0f), mVec3(3.0f, 1.0f, 0.0f), 2.0f, &damped);
    EXPECT_LT(damped.x, step.x);
    // At rest length nothing moves; on the anchor there is no line to move along.
    EXPECT_TRUE(eMovement::FollowPos(1, 0.5f, 0.0f, anchor, mVec3(1.0f, 3.0f, 0.0f), mVec3(1.0f, 3.0f, 0.0f), 2.0f,
        &step));
    EXPECT_TRUE(eMovement::FollowPos(1, 0.5f, 1.0f, anchor, anchor, mVec3::Zero(), 2.0f, &step));
    EXPECT_TRUE(step.ApproxEqual(mVec3::Zero(), 0.0f));
}

TEST(eMovementTest, FollowQuatBlendsAndSnapsOnceItAgrees)
{
    mQuat current;
    current.SetHPR(0.0f, 0.0f, 0.0f);
    mQuat target;
    target.SetHPR(90.0f, 0.0f, 0.0f);
    mQuat result;
    EXPECT_FALSE(eMovement::FollowQuat(0.5f, current, target, &result, 1e-4f));
    mVec3 hpr;
    result.GetHPR(&hpr);
    EXPECT_NEAR(hpr.x, 45.0f, 1e-3f);

    mQuat nearTarget;
    nearTarget.SetHPR(90.01f, 0.0f, 0.0f);
    EXPECT_TRUE(eMovement::FollowQuat(0.5f, nearTarget, target, &result, 1e-4f));
    EXPECT_EQ(result.w, target.w);
    EXPECT_EQ(result.z, target.z);
}

TEST(eMovementTest, LookingAtATargetTurnsHeadingAndPitch)
{
    const mOCS frame(mVec3(1.0f, 2.0f, 3.0f), mBasis::Identity());
    mVec3 hpr;

    // k = 0 lands on the goal: a target along -x is a heading of +90.
    const mVec3 left(-9.0f, 2.0f, 3.0f);
    EXPECT_FALSE(eMovement::FollowLookAt(0.0f, &frame, &left, 0.0f, &hpr, false, false, 1e-4f));
    EXPECT_NEAR(hpr.x, 90.0f, 1e-3f);
    EXPECT_NEAR(hpr.y, 0.0f, 1e-3f);

    // Straight up would be a pitch of 90: clamped to 80.
    const mVec3 above(1.0f, 2.0001f, 13.0f);
    eMovement::FollowLookAt(0.0f, &frame, &above, 0.0f, &hpr, false, true, 1e-4f);
    EXPECT_NEAR(hpr.y, 80.0f, 1e-3f);

    // Too near to give a direction: false, with the frame's own angles.
    const mVec3 near(1.005f, 2.0f, 3.0f);
    hpr = mVec3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(eMovement::FollowLookAt(0.0f, &frame, &near, 0.0f, &hpr, false, false, 1e-4f));
    EXPECT_TRUE(hpr.ApproxEqual(mVec3::Zero(), 1e-5f));

    // Keeping the angles, or looking along the frame's own y axis, is already there.
    EXPECT_TRUE(eMovement::FollowLookAt(0.3f, &frame, &left, 0.0f, &hpr, true, false, 1e-4f));
    EXPECT_TRUE(eMovement::FollowLookAt(0.3f, &frame, nullptr, 0.0f, &hpr, false, false, 1e-4f));
}

} // namespace
