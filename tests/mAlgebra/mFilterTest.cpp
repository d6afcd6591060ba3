/*
 * Tests the low-pass filters: one-step blends, a four-sample recursive filter for floats, vectors
 * and quaternions, and a blend limited in acceleration and step. The recursive filter is split in
 * two: a constants object turns a pole into five weights, and a value object holds the last four
 * outputs, which Reset has to fill before the first Filter call. Each Filter call weighs the input
 * and those samples, then stores its result as the newest one. The tests compare bits where
 * results must be reproducible, and use tolerances where rounding is expected.
 */
#include "mAlgebra/mFilter.h"

#include "mTestSupport.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Comparing bits is stricter than ==, which treats +0 and -0 as equal and never matches a NaN.
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

mFilter::LowPass4Const ConstOfPole(float pole)
{
    mFilter::LowPass4Const c;
    c.Reset(pole);
    return c;
}

} // namespace

TEST(mFilterTest, OneStepBlendsMoveByTheFactor)
{
    // The result is current + factor * (input - current), here 0 + 0.25 * (8 - 0) = 2. Factor 1
    // therefore gives the input and factor 0 the current value.
    EXPECT_EQ(mFilter::LowPass(0.25f, 8.0f, 0.0f), 2.0f);
    EXPECT_EQ(mFilter::LowPass(1.0f, 8.0f, 3.0f), 8.0f);
    EXPECT_EQ(mFilter::LowPass(0.0f, 8.0f, 3.0f), 3.0f);

    mVec2 v2;
    mFilter::LowPass(mVec2(0.25f, 1.0f), mVec2(8.0f, 8.0f), mVec2(0.0f, 2.0f), &v2);
    EXPECT_EQ(v2, mVec2(2.0f, 8.0f)) << "each component takes its own factor";
    mFilter::LowPass(0.5f, mVec2(8.0f, -4.0f), mVec2(0.0f, 2.0f), &v2);
    EXPECT_EQ(v2, mVec2(4.0f, -1.0f));

    mVec3 v3;
    mFilter::LowPass(mVec3(0.25f, 0.0f, 1.0f), mVec3(8.0f), mVec3(0.0f, 2.0f, 4.0f), &v3);
    EXPECT_EQ(v3, mVec3(2.0f, 2.0f, 8.0f));
    mFilter::LowPass(0.75f, mVec3(8.0f, -4.0f, 0.0f), mVec3(0.0f, 4.0f, 4.0f), &v3);
    // Per component: 0 + 0.75 * 8 = 6, 4 + 0.75 * -8 = -2 and 4 + 0.75 * -4 = 1.
    EXPECT_EQ(v3, mVec3(6.0f, -2.0f, 1.0f));
    EXPECT_EQ(Bits(v3.pad), 0u);

    const mQuat from = mQuat::Identity();
    const mQuat to = QuatOfAxisAngle(mVec3::ZAxis(), 90.0f);
    mQuat q;
    mFilter::LowPass(0.5f, to, from, &q);
    EXPECT_TRUE(Near(q, QuatOfAxisAngle(mVec3::ZAxis(), 45.0f), 1e-6f)) << "slerp from the current rotation";
    q = from;
    mFilter::LowPass(1.0f, to, q, &q);
    EXPECT_TRUE(Near(q, to, 1e-6f)) << "the current value may be the output";
}

TEST(mFilterTest, DefaultConstantsHaveTheirExactBits)
{
    const mFilter::LowPass4Const c;
    // The default pole has to equal 0.8f, because Reset(0.8f) further down must reproduce the same
    // five weights.
    EXPECT_EQ(Bits(c.GetPole()), 0x3F4CCCCDu);
    const uint32_t expected[5] = { 0x3AD1B714u, 0x404CCCCDu, 0xC075C290u, 0x4003126Fu, 0xBED1B718u };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Bits(c.GetCoefficient(i)), expected[i]) << "c" << i;
    }

    // Computing the same pole again gives the same bits.
    mFilter::LowPass4Const recomputed = ConstOfPole(0.3f);
    // The object held the weights of pole 0.3 until now, so anything left over from the earlier
    // Reset would show in the bits.
    recomputed.Reset(0.8f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Bits(recomputed.GetCoefficient(i)), expected[i]) << "c" << i;
    }
}

TEST(mFilterTest, ResetClampsThePoleAndKeepsTheWeightsSummingToOne)
{
    // The pole is clamped to the range 0 to 0.9: 2 becomes 0.9, and -1 below becomes 0.
    EXPECT_EQ(ConstOfPole(2.0f).GetPole(), 0.9f);
    EXPECT_EQ(Bits(ConstOfPole(2.0f).GetPole()), 0x3F666666u);

    const mFilter::LowPass4Const passThrough = ConstOfPole(-1.0f);
    EXPECT_EQ(passThrough.GetPole(), 0.0f);
    EXPECT_EQ(passThrough.GetCoefficient(0), 1.0f);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(passThrough.GetCoefficient(i), 0.0f) << "c" << i;
    }
    mFilter::LowPass4Value value;
    value.Reset(3.0f);
    EXPECT_EQ(value.Filter(passThrough, 7.0f), 7.0f) << "pole 0 passes the input through";

    for (const float pole : { 0.1f, 0.3f, 0.5f, 0.6696f, 0.8f, 0.9f }) {
        const mFilter::LowPass4Const c = ConstOfPole(pole);
        EXPECT_EQ(c.GetPole(), pole);
        const float p = pole;
        // The weights follow the expansion of (1 - p)^4, with c0 taking what is left to reach a
        // sum of 1. For p = 0.5, c1 to c4 are 2, -1.5, 0.5 and -0.0625, together 0.9375, which
        // leaves c0 = 0.0625.
        EXPECT_FLOAT_EQ(c.GetCoefficient(1), 4.0f * p);
        EXPECT_FLOAT_EQ(c.GetCoefficient(2), -6.0f * p * p);
        EXPECT_FLOAT_EQ(c.GetCoefficient(3), 4.0f * p * p * p);
        EXPECT_NEAR(c.GetCoefficient(4), -p * p * p * p, 1e-6f);
        float sum = 0.0f;
        for (int i = 0; i < 5; ++i) {
            sum += c.GetCoefficient(i);
        }
        EXPECT_NEAR(sum, 1.0f, 1e-6f) << "pole " << pole;

        // A constant input at the reset value stays put.
        mFilter::LowPass4Value steady;
        steady.Reset(5.0f);
        for (int step = 0; step < 20; ++step) {
            // The comparison is exact, so rounding must not move a settled value, even though the
            // weights are only required to sum to 1 within 1e-6.
            EXPECT_EQ(steady.Filter(c, 5.0f), 5.0f) << "pole " << pole;
        }
    }
}

TEST(mFilterTest, StepInputConvergesToTheTarget)
{
    // The higher the pole, the more the filter's gain amplifies rounding near the end.
    struct Case {
        float pole;
        float tolerance; // relative to the step
    };
    for (const Case& c : { Case { 0.0f, 1e-6f }, Case { 0.5f, 1e-5f }, Case { 0.8f, 1e-4f }, Case { 0.9f, 2e-3f } }) {
        const mFilter::LowPass4Const weights = ConstOfPole(c.pole);

        mFilter::LowPass4Value value;
        value.Reset(0.0f);
        float y = 0.0f;
        // 400 steps outlast the transient even at the highest pole, as 0.9^400 is about 5e-19.
        // What remains is rounding, which is what the tolerance allows for.
        for (int step = 0; step < 400; ++step) {
            y = value.Filter(weights, 1.0f);
        }
        EXPECT_NEAR(y, 1.0f, c.tolerance) << "pole " << c.pole;

        mFilter::LowPass4Vec3 vector;
        vector.Reset(mVec3::Zero());
        const mVec3 target(10.0f, -20.0f, 5.0f);
        mVec3 v;
        for (int step = 0; step < 400; ++step) {
            vector.Filter(weights, target, &v);
        }
        // 20 is the largest component of the step from zero to the target, so it turns the
        // relative tolerance into an absolute one.
        EXPECT_TRUE(Near(v, target, 20.0f * c.tolerance)) << "pole " << c.pole;
        EXPECT_EQ(Bits(v.pad), 0u);

        mFilter::LowPass4Quat rotation;
        rotation.Reset(mQuat::Identity());
        const mQuat turned = QuatOfAxisAngle(mVec3(0.0f, 0.6f, 0.8f), 70.0f);
        mQuat q;
        for (int step = 0; step < 400; ++step) {
            rotation.Filter(weights, turned, &q);
        }
        EXPECT_TRUE(Near(q, turned, c.tolerance)) << "pole " << c.pole;
        // A weighted sum of unit quaternions is in general not of unit length, so the filter has
        // to normalise its output.
        EXPECT_NEAR(mVec4(q.x, q.y, q.z, q.w).Length(), 1.0f, 1e-6f) << "renormalised";
    }
}

TEST(mFilterTest, FirstOutputWeighsTheInputAndTheSamples)
{
    const mFilter::LowPass4Const c;
    mFilter::LowPass4Value value;
    value.Reset(0.0f);
    // With the four samples at 0 and an input of 1, only c0 contributes to the output.
    const float first = value.Filter(c, 1.0f);
    EXPECT_NEAR(first, c.GetCoefficient(0), 1e-6f) << "the input weighs c0";
    EXPECT_EQ(value.GetSample(0), first) << "the output becomes the newest sample";
    EXPECT_EQ(value.GetSample(1), 0.0f);

    value.Reset(0.0f);
    value.AddEstimate(1.0f);
    // Now the input is 0 and the samples are 1, 0, 0, 0, which isolates c1.
    EXPECT_EQ(value.Filter(c, 0.0f), c.GetCoefficient(1)) << "the newest sample weighs c1";
    value.Reset(0.0f);
    value.AddEstimate(1.0f);
    // Three zeros push the 1 back to age 3, the last place before it drops out, so only c4
    // contributes.
    value.AddEstimate(0.0f);
    value.AddEstimate(0.0f);
    value.AddEstimate(0.0f);
    EXPECT_EQ(value.Filter(c, 0.0f), c.GetCoefficient(4)) << "the oldest sample weighs c4";
}

TEST(mFilterTest, AddEstimateShiftsWithoutFiltering)
{
    mFilter::LowPass4Value value;
    value.Reset(1.0f);
    value.AddEstimate(2.0f);
    value.AddEstimate(3.0f);
    // Reset fills all four samples with 1 and the two estimates push out two of them, leaving 3,
    // 2, 1, 1 from newest to oldest.
    const float expected[4] = { 3.0f, 2.0f, 1.0f, 1.0f };
    for (int age = 0; age < 4; ++age) {
        EXPECT_EQ(value.GetSample(age), expected[age]) << "age " << age;
    }
    // The argument is the very sample that this shift drops, yet its value 1 must arrive as the
    // newest.
    value.AddEstimate(value.GetSample(3));
    EXPECT_EQ(value.GetSample(0), 1.0f) << "a sample may be added again";
    EXPECT_EQ(value.GetSample(1), 3.0f);

    mFilter::LowPass4Quat rotation;
    rotation.Reset(mQuat::Identity());
    const mQuat turned = QuatOfAxisAngle(mVec3::XAxis(), 30.0f);
    rotation.AddEstimate(turned);
    EXPECT_EQ(rotation.GetSample(0).w, turned.w);
    EXPECT_EQ(rotation.GetSample(1).w, 1.0f);
}

TEST(mFilterTest, QuatFilterKeepsASteadyRotation)
{
    mFilter::LowPass4Quat rotation;
    rotation.Reset(mQuat::Identity());
    mQuat q;
    rotation.Filter(mFilter::LowPass4Const(), mQuat::Identity(), &q);
    EXPECT_EQ(q.x, 0.0f);
    EXPECT_EQ(q.y, 0.0f);
    EXPECT_EQ(q.z, 0.0f);
    EXPECT_EQ(q.w, 1.0f);

    const mQuat turned = QuatOfAxisAngle(mVec3(0.0f, 0.6f, 0.8f), 120.0f);
    rotation.Reset(turned);
    rotation.Filter(ConstOfPole(0.5f), turned, &q);
    EXPECT_TRUE(Near(q, turned, 1e-6f));
}

TEST(mFilterTest, Vec3XformCarriesTheSamplesAsPoints)
{
    mFilter::LowPass4Vec3 vector;
    vector.Reset(mVec3(1.0f, 0.0f, 0.0f));
    vector.AddEstimate(mVec3(0.0f, 2.0f, 0.0f));

    mOCS f;
    f.basis.SetQuat(QuatOfAxisAngle(mVec3::ZAxis(), 90.0f));
    f.origin = mVec3(10.0f, 20.0f, 30.0f);
    // The samples are moved in place, so later filtering continues in the new frame. The quarter
    // turn takes (1, 0, 0) to (0, 1, 0), and the origin then gives (10, 21, 30).
    vector.Xform(f);

    mVec3 expected;
    expected.Xform(mVec3(0.0f, 2.0f, 0.0f), f);
    EXPECT_TRUE(Near(vector.GetSample(0), expected, 1e-6f));
    expected.Xform(mVec3(1.0f, 0.0f, 0.0f), f);
    for (int age = 1; age < 4; ++age) {
        EXPECT_TRUE(Near(vector.GetSample(age), expected, 1e-6f)) << "age " << age;
    }
    EXPECT_TRUE(Near(vector.GetSample(3), mVec3(10.0f, 21.0f, 30.0f), 1e-5f)) << "turned and moved";
}

TEST(mFilterTest, LowPassAccelLimitsTheStep)
{
    struct Case {
        const char* what;
        float k, maxAccel, maxDecel, maxStep, current, velocity, target;
        float result, newVelocity;
    };
    // Velocity is distance per step, so outside the snap case the result is current + newVelocity.
    // k is the share of the remaining distance that is left over: from 9 to 10 with k = 0.5 the
    // low-pass step is 0.5, taken although it cuts the velocity by 2.5, more than maxDecel. From 0
    // to 10 that step would be 5, and maxAccel holds it to 1.
    const Case cases[] = {
        { "speeding up is limited by maxAccel", 0.5f, 1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 10.0f, 1.0f, 1.0f },
        { "turning back is limited by maxDecel", 0.5f, 1.0f, 2.0f, 3.0f, 0.0f, 2.0f, -10.0f, 0.0f, 0.0f },
        { "slowing near the target takes the low-pass step", 0.5f, 1.0f, 2.0f, 3.0f, 9.0f, 3.0f, 10.0f, 9.5f, 0.5f },
        { "maxStep caps the step", 0.0f, 10.0f, 10.0f, 3.0f, 0.0f, 5.0f, 100.0f, 3.0f, 3.0f },
        { "maxStep caps a negative step", 0.0f, 10.0f, 10.0f, 3.0f, 0.0f, -5.0f, -100.0f, -3.0f, -3.0f },
        { "at rest it snaps to the target", 0.5f, 1.0f, 2.0f, 3.0f, 5.0f, 5e-6f, 5.000005f, 5.000005f, 0.0f },
    };
    for (const Case& c : cases) {
        // The call reads the old velocity and writes the new one through the pointer, so each case
        // needs its own copy.
        float velocity = c.velocity;
        EXPECT_EQ(mFilter::LowPassAccel(c.k, c.maxAccel, c.maxDecel, c.maxStep, c.current, &velocity, c.target),
                  c.result)
            << c.what;
        EXPECT_EQ(velocity, c.newVelocity) << c.what;
    }
}

TEST(mFilterTest, LowPassAccelArrivesAndStops)
{
    float current = 0.0f;
    float velocity = 0.0f;
    int steps = 0;
    // The loop waits for exact arrival at rest, which relies on the final snap to the target. The
    // cap of 1000 ends the test if that never happens, and the checks after the loop then fail.
    for (; steps < 1000 && !(current == 10.0f && velocity == 0.0f); ++steps) {
        const float previous = velocity;
        current = mFilter::LowPassAccel(0.8f, 0.5f, 1.0f, 2.0f, current, &velocity, 10.0f);
        EXPECT_LE(velocity, 2.0f);
        EXPECT_LE(velocity - previous, 0.5f + 1e-6f) << "acceleration limit";
        EXPECT_LE(current, 10.0f + 1e-5f) << "no overshoot";
    }
    EXPECT_EQ(current, 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(mFilterTest, RunsAreDeterministic)
{
    // The same inputs through every filter twice give bit-identical outputs and state.
    struct Run {
        std::vector<uint32_t> outputs;
        mFilter::LowPass4Value value;
        mFilter::LowPass4Vec3 vector;
        mFilter::LowPass4Quat rotation;
    };
    // The fixed seed gives both runs the same inputs, provided the draws stay in the same order.
    const auto run = [](Run* r) {
        mTestRandom random(77);
        const mFilter::LowPass4Const c = ConstOfPole(0.7f);
        r->value.Reset(0.0f);
        r->vector.Reset(mVec3::Zero());
        r->rotation.Reset(mQuat::Identity());
        float current = 0.0f;
        float velocity = 0.0f;
        for (int step = 0; step < 200; ++step) {
            const float x = random.Uniform(-10.0f, 10.0f);
            r->outputs.push_back(Bits(r->value.Filter(c, x)));
            mVec3 v;
            r->vector.Filter(c, random.Vector(10.0f), &v);
            mQuat q;
            r->rotation.Filter(c, random.UnitQuat(), &q);
            current = mFilter::LowPassAccel(0.5f, 0.3f, 0.6f, 1.0f, current, &velocity, x);
            for (const float f : { v.x, v.y, v.z, q.x, q.y, q.z, q.w, current, velocity }) {
                r->outputs.push_back(Bits(f));
            }
        }
    };
    Run first;
    Run second;
    run(&first);
    run(&second);
    EXPECT_EQ(first.outputs, second.outputs);
    // memcmp looks at every byte of the state, so a byte that the filters leave unset could make
    // two equal runs differ.
    EXPECT_EQ(std::memcmp(&first.value, &second.value, sizeof(first.value)), 0);
    EXPECT_EQ(std::memcmp(&first.vector, &second.vector, sizeof(first.vector)), 0);
    EXPECT_EQ(std::memcmp(&first.rotation, &second.rotation, sizeof(first.rotation)), 0);
}
