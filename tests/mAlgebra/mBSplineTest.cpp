/*
 * Checks a uniform cubic B-spline evaluator, first its four basis weights and then points on the
 * curve. CurvePoint feeds Interpolate from records that hold more than a position, so the curve
 * tests also exercise a stride wider than one point. Where a result must be reproducible the
 * comparison is exact; elsewhere a tolerance absorbs rounding.
 */
#include "mAlgebra/mBSpline.h"

#include "mTestSupport.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

// Control points inside larger records, as paths and trails keep them.
struct Sample {
    mVec3 position;
    float age[4];
};
constexpr int kSampleStride = sizeof(Sample);

mVec3 CurvePoint(int segment, float t, const std::vector<Sample>& samples)
{
    mVec3 out;
    mBSpline::Interpolate(segment, t, &samples[0].position, static_cast<int>(samples.size()), kSampleStride, &out);
    return out;
}

std::vector<Sample> RandomSamples(mTestRandom* random, int count)
{
    std::vector<Sample> samples(count);
    for (Sample& s : samples) {
        s.position = random->Vector(100.0f);
        s.age[0] = -1.0f;
    }
    return samples;
}

} // namespace

TEST(mBSplineTest, BasisAtTheEndsAndTheMiddle)
{
    struct Case {
        float t;
        float expected[4];
    };
    // With t = 0.5 the outer weights are 0.125 / 6 = 1/48 and the inner ones (3·0.125 - 6·0.25 +
    // 4) / 6 = 2.875 / 6 = 23/48.
    const Case cases[] = {
        { 0.0f, { 1.0f / 6.0f, 4.0f / 6.0f, 1.0f / 6.0f, 0.0f } },
        { 0.5f, { 1.0f / 48.0f, 23.0f / 48.0f, 23.0f / 48.0f, 1.0f / 48.0f } },
        { 1.0f, { 0.0f, 1.0f / 6.0f, 4.0f / 6.0f, 1.0f / 6.0f } },
    };
    for (const Case& c : cases) {
        float w[4];
        mBSpline::EvaluateBasis(c.t, w);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(w[i], c.expected[i], 1e-7f) << "t " << c.t << ", w" << i;
        }
    }

    float w[4];
    mBSpline::EvaluateBasis(1.0f, w);
    // The tolerance above spans several neighbouring floats near 1/6, so only the bit pattern pins
    // which one is used.
    EXPECT_EQ(std::bit_cast<uint32_t>(w[3]), 0x3E2AAAABu) << "the sixth is the float 0.166666672";
    EXPECT_EQ(w[0], 0.0f);
}

TEST(mBSplineTest, WeightsSumToOne)
{
    for (int i = 0; i <= 64; ++i) {
        const float t = static_cast<float>(i) / 64.0f;
        float w[4];
        mBSpline::EvaluateBasis(t, w);
        EXPECT_NEAR(w[0] + w[1] + w[2] + w[3], 1.0f, 1e-6f) << "t " << t;
        for (int k = 0; k < 4; ++k) {
            EXPECT_GE(w[k], 0.0f) << "t " << t;
        }
    }
}

TEST(mBSplineTest, CurveRunsExactlyFromTheFirstPointToTheLast)
{
    EXPECT_EQ(mBSpline::Begin(), 0);
    EXPECT_EQ(mBSpline::End(5), 6);

    mTestRandom random(3);
    for (const int count : { 1, 2, 3, 4, 7 }) {
        const std::vector<Sample> samples = RandomSamples(&random, count);
        const int last = mBSpline::End(count) - 1;
        // At t = 0 segment 0 weighs points -2, -1 and 0, and point 1 gets weight 0. Meeting the
        // first point exactly therefore needs the indices before the list to stand for point 0;
        // the far end mirrors this, with last equal to count.
        EXPECT_EQ(CurvePoint(mBSpline::Begin(), 0.0f, samples), samples.front().position) << count << " points";
        EXPECT_EQ(CurvePoint(last, 1.0f, samples), samples.back().position) << count << " points";
        EXPECT_EQ(CurvePoint(count, 1.0f, samples), samples.back().position) << count << " points";
    }
}

TEST(mBSplineTest, SegmentsJoinAndWeighTheirFourPoints)
{
    mTestRandom random(8);
    const std::vector<Sample> samples = RandomSamples(&random, 6);
    const int count = static_cast<int>(samples.size());

    // Stops one short of the last segment because the body also evaluates segment + 1.
    for (int segment = mBSpline::Begin(); segment < mBSpline::End(count) - 1; ++segment) {
        EXPECT_TRUE(Near(CurvePoint(segment, 1.0f, samples), CurvePoint(segment + 1, 0.0f, samples), 1e-4f))
            << "segment " << segment << " ends where the next begins";
    }

    // Inside the list: the plain weighted sum of points i - 2 to i + 1.
    const int segment = 3;
    const float t = 0.3f;
    float w[4];
    mBSpline::EvaluateBasis(t, w);
    mVec3 expected;
    // Compared bit for bit below, so the grouping of three terms and then one matters: another
    // order of additions may round differently.
    expected.AddScaled(samples[1].position, w[0], samples[2].position, w[1], samples[3].position, w[2]);
    expected.AddScaled(samples[4].position, w[3]);
    EXPECT_EQ(CurvePoint(segment, t, samples), expected);

    mVec3 fromWeights;
    mBSpline::Interpolate(segment, w, &samples[0].position, count, kSampleStride, &fromWeights);
    EXPECT_EQ(fromWeights, expected) << "the weights form gives the same point";
}

TEST(mBSplineTest, ReadsPointsAtAnyStride)
{
    // Three packed floats a point: a stride of 12 bytes leaves points off 16-byte alignment.
    alignas(16) const float packed[] = { 0.0f, 0.0f, 0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 0.0f, -6.0f };
    const mVec3* points = reinterpret_cast<const mVec3*>(packed);
    mVec3 out;
    mBSpline::Interpolate(2, 0.0f, points, 3, 12, &out);
    // (1/6)·P0 + (4/6)·P1 + (1/6)·P2.
    EXPECT_TRUE(Near(out, mVec3(4.0f, 4.0f, 5.0f), 1e-5f));
    // A four-float load would bring the next point's x into the fourth lane; the pad must still
    // come out as +0, sign included.
    EXPECT_EQ(std::bit_cast<uint32_t>(out.pad), 0u);

    mBSpline::Interpolate(0, 0.5f, points, 0, 12, &out);
    EXPECT_EQ(out, mVec3::Zero()) << "no points, no curve";
}
