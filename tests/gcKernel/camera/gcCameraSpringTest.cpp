// The camera's angle rules and its three springs: one step of the scalar approach with its
// speed and acceleration limits and the slowing-down exception, the angle triple's short way,
// wrap and pitch clamp, the vector approach, and retargeting over a time or as a cut.

#include "gcKernel/camera/gcCameraSpring.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// An absolute tolerance: at 100, the largest value compared with it, floats are still spaced under
// 1e-5 apart, so rounding stays well inside it.
constexpr float kSpringTolerance = 1e-4f;

// Checks each component on its own, so one bad axis does not hide the others. A failure is
// reported at these lines, not the caller's; in a loop over cases it is the caller's SCOPED_TRACE
// that tells which one failed.
void ExpectVec(const mVec3& actual, const mVec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kSpringTolerance);
    EXPECT_NEAR(actual.y, expected.y, kSpringTolerance);
    EXPECT_NEAR(actual.z, expected.z, kSpringTolerance);
}

} // namespace

TEST(gcCameraAnglesTest, WrapShortWayAndPitchClamp)
{
    using namespace gcCameraAngles;
    // Both functions add or subtract 360 at most once, and only beyond 180: 350 becomes -10, but
    // -600 becomes -240 and is still out of range. Inputs must therefore lie within ±540 for a
    // result within ±180. Exactly 180 and -180 keep their signs.
    const struct {
        float in, wrapped, shortWay;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},
        {180.0f, 180.0f, 180.0f}, // the edge stays
        {-180.0f, -180.0f, -180.0f},
        {181.0f, -179.0f, -179.0f},
        {-181.0f, 179.0f, 179.0f},
        {350.0f, -10.0f, -10.0f},
        {540.0f, 180.0f, 180.0f}, // one step only
        {-600.0f, -240.0f, -240.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(Wrap(c.in), c.wrapped);
        EXPECT_FLOAT_EQ(ShortWay(c.in), c.shortWay);
    }
    // The limit stays short of 90, where the forward vector has no horizontal part left to read a
    // heading from.
    EXPECT_FLOAT_EQ(ClampPitch(95.0f), 89.9f);
    EXPECT_FLOAT_EQ(ClampPitch(-95.0f), -89.9f);
    EXPECT_FLOAT_EQ(ClampPitch(12.5f), 12.5f);
}

TEST(gcCameraAnglesTest, ForwardAndBackAgree)
{
    using namespace gcCameraAngles;
    ExpectVec(Forward(0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f));
    ExpectVec(Forward(90.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f)); // headings grow towards -X
    ExpectVec(Forward(0.0f, 90.0f), mVec3(0.0f, 0.0f, 1.0f));
    // The sign needs care: headings grow towards -X, and negating an x of 0 gives -0, for which
    // atan2 returns -180.
    EXPECT_FLOAT_EQ(HeadingOf(mVec3(0.0f, -1.0f, 0.0f)), 180.0f) << "-Y reads 180, never -180";
    EXPECT_NEAR(HeadingOf(mVec3(3.0f, 3.0f, 0.0f)), -45.0f, kSpringTolerance);
    EXPECT_NEAR(PitchOf(mVec3(0.0f, 2.0f, 2.0f)), 45.0f, kSpringTolerance) << "any length";
    // Neither angle lies on an axis, so a swapped sign or component in either direction would
    // show.
    const mVec3 forward = Forward(-120.0f, -30.0f);
    EXPECT_NEAR(HeadingOf(forward), -120.0f, kSpringTolerance);
    EXPECT_NEAR(PitchOf(forward), -30.0f, kSpringTolerance);
}

TEST(gcCameraSpringTest, AStepApproachesWithinItsSpeedAndAcceleration)
{
    // The wanted speed is distance / s times the deceleration factor, capped at maxSpeed: 10 / 0.1
    // * 0.5 = 50. The velocity may change by acceleration * maxSpeed in the step, 0.5 * 5 = 2.5,
    // with no scaling by s. Turning round gives -20 + 0.1 * 5 = -19.5.
    const struct {
        const char* name;
        float current, desired, velocity;
        float acceleration, deceleration, maxSpeed;
        float s;
        float velocityAfter, currentAfter;
    } cases[] = {
        {"unlimited reaches the target", 0.0f, 10.0f, 0.0f, 1.0f, 1.0f, 100000.0f, 0.1f, 100.0f, 10.0f},
        {"the deceleration factor scales the target speed", 0.0f, 10.0f, 0.0f, 1.0f, 0.5f, 100000.0f, 0.1f, 50.0f,
         5.0f},
        {"the speed is capped", 0.0f, 10.0f, 0.0f, 1.0f, 1.0f, 5.0f, 0.1f, 5.0f, 0.5f},
        {"the acceleration is capped", 0.0f, 10.0f, 0.0f, 0.5f, 1.0f, 5.0f, 0.1f, 2.5f, 0.25f},
        {"downwards alike", 0.0f, -10.0f, 0.0f, 0.5f, 1.0f, 5.0f, 0.1f, -2.5f, -0.25f},
        // Faster than the target speed on its side: it brakes at once, beyond the cap.
        {"slowing down is not capped", 0.0f, 1.0f, 20.0f, 0.1f, 1.0f, 5.0f, 0.1f, 5.0f, 0.5f},
        {"turning round is capped", 0.0f, 1.0f, -20.0f, 0.1f, 1.0f, 5.0f, 0.1f, -19.5f, -1.95f},
        {"at rest on the target", 3.0f, 3.0f, 0.0f, 1.0f, 1.0f, 5.0f, 0.1f, 0.0f, 3.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gcCameraSpring spring;
        spring.current = c.current;
        spring.desired = c.desired;
        spring.velocity = c.velocity;
        spring.SetFactors(c.acceleration, c.deceleration);
        spring.maxSpeed = c.maxSpeed;
        // The second argument is the reciprocal of the first, and the two must agree. The value
        // moves by the new velocity, not the old one: 2.5 * 0.1 = 0.25.
        spring.Update(c.s, 1.0f / c.s);
        EXPECT_NEAR(spring.velocity, c.velocityAfter, kSpringTolerance);
        EXPECT_NEAR(spring.current, c.currentAfter, kSpringTolerance);
        EXPECT_EQ(spring.desired, c.desired);
    }
}

TEST(gcCameraSpringTest, AnglesTurnTheShortWayWrapAndKeepThePitchClamped)
{
    // The factors keep their defaults, which must let a spring at rest reach 150 in one step for
    // these results to hold.
    gcCameraHPRSpring spring;
    spring.current = {170.0f, 89.0f, -175.0f};
    spring.desired = {-170.0f, 120.0f, 175.0f};
    spring.maxSpeed = 150.0f;
    spring.Update(0.1f, 10.0f);
    // Heading: 20 degrees to go the short way, 15 of them in this step, across 180.
    EXPECT_NEAR(spring.current.heading, -175.0f, kSpringTolerance);
    // The limit holds for each angle separately: heading alone uses all 150 while roll turns at
    // 100 in the same step.
    EXPECT_NEAR(spring.velocity.heading, 150.0f, kSpringTolerance);
    // An unclamped step of 15 degrees would take the pitch from 89 to 104, over the top.
    EXPECT_FLOAT_EQ(spring.current.pitch, 89.9f);
    // Roll: 10 degrees the short way, downwards across -180.
    EXPECT_NEAR(spring.current.roll, 175.0f, kSpringTolerance);
    // The 10 degrees need only 10 / 0.1 = 100, below the limit, so roll arrives in this step.
    EXPECT_NEAR(spring.velocity.roll, -100.0f, kSpringTolerance);
}

TEST(gcCameraSpringTest, AVectorApproachesAlongTheLineToItsTarget)
{
    // Limits apply to the vector's length, which keeps its direction: the distance 5 in 0.5 s asks
    // for speed 10, capped at 2 along (0.6, 0.8), giving (1.2, 1.6). Capping each component would
    // give (2, 2) and bend the path. The last case has a zero-length difference, which must yield
    // zeros and not a division by zero.
    const struct {
        const char* name;
        mVec3 desired, velocity;
        float acceleration, maxSpeed;
        mVec3 velocityAfter, currentAfter;
    } cases[] = {
        {"unlimited reaches the target", {3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 100000.0f, {6.0f, 8.0f, 0.0f},
         {3.0f, 4.0f, 0.0f}},
        {"the speed is capped", {3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 2.0f, {1.2f, 1.6f, 0.0f},
         {0.6f, 0.8f, 0.0f}},
        {"the change of velocity is capped", {3.0f, 4.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.5f, 2.0f, {0.6f, 0.8f, 0.0f},
         {0.3f, 0.4f, 0.0f}},
        {"slowing down is not capped", {0.0f, 1.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 0.1f, 1.0f, {0.0f, 1.0f, 0.0f},
         {0.0f, 0.5f, 0.0f}},
        {"at rest on the target", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 1.0f, {0.0f, 0.0f, 0.0f},
         {0.0f, 0.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gcCameraVecSpring spring;
        spring.current = mVec3(0.0f, 0.0f, 0.0f);
        spring.desired = c.desired;
        spring.velocity = c.velocity;
        spring.acceleration = c.acceleration;
        spring.maxSpeed = c.maxSpeed;
        spring.Update(0.5f, 2.0f);
        ExpectVec(spring.velocity, c.velocityAfter);
        ExpectVec(spring.current, c.currentAfter);
    }
}

// A time sets the speed that covers the distance in it; no time is a cut. A negative time
// from a script is a cut too: as a speed it would drive the value away from its target.
TEST(gcCameraSpringTest, RetargetingOverATimeSetsTheSpeedAndWithoutOneCuts)
{
    // The speed is the distance over the time: 30 / 2 = 15, and for one tick of 1/600 s, 30 * 600
    // = 18000. A timed change keeps the current value and velocity, so motion goes on without a
    // jump; a cut lands on 90, clears the velocity and lifts the speed limit to 100000.
    const struct {
        const char* name;
        cTimeValue time;
        float maxSpeed, current, velocity;
    } cases[] = {
        {"two seconds", cTimeValue::FromSeconds(2.0f), 15.0f, 60.0f, 4.0f},
        {"one tick", cTimeValue(1), 18000.0f, 60.0f, 4.0f},
        {"no time", cTimeValue(0), 100000.0f, 90.0f, 0.0f},
        {"a negative time", cTimeValue(-600), 100000.0f, 90.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gcCameraSpring spring;
        spring.Snap(60.0f);
        // Set after Snap and not zero, so the cases can tell a kept velocity from a cleared one.
        spring.velocity = 4.0f;
        spring.SetTarget(90.0f, c.time);
        EXPECT_EQ(spring.desired, 90.0f);
        // Wider than kSpringTolerance because floats near 100000 are almost 0.008 apart.
        EXPECT_NEAR(spring.maxSpeed, c.maxSpeed, 0.1f);
        EXPECT_EQ(spring.current, c.current);
        EXPECT_EQ(spring.velocity, c.velocity);
    }

    // A new vector spring starts at zero, so the distance is the length of (0.3, 0.4, 0), 0.5, and
    // 0.5 / 0.5 s gives 1.
    gcCameraVecSpring colour;
    colour.SetTarget(mVec3(0.3f, 0.4f, 0.0f), cTimeValue::FromSeconds(0.5f));
    EXPECT_NEAR(colour.maxSpeed, 1.0f, kSpringTolerance) << "the length of the difference";
    ExpectVec(colour.current, mVec3(0.0f, 0.0f, 0.0f));
    // Gives the cut below a velocity to clear; no Update has run, so the value is still at zero.
    colour.velocity = mVec3(1.0f, 0.0f, 0.0f);
    colour.SetTarget(mVec3(1.0f, 0.5f, 0.25f), cTimeValue(-1));
    ExpectVec(colour.current, mVec3(1.0f, 0.5f, 0.25f));
    ExpectVec(colour.velocity, mVec3(0.0f, 0.0f, 0.0f));
}
