/*
 * Checks the three-component vector, from its 16-byte layout to products, angles, quaternion
 * rotation and random directions. Its fourth float is padding that must stay +0 even when an
 * operation yields -0, infinity or NaN in the other lanes, since one test compares whole vectors
 * byte by byte. RandDir draws from the shared generator, so its tests seed that first, whereas
 * IRandDir must leave the shared seed and counter untouched.
 */
#include "mTestSupport.h"

#include "cFoundation/system/cRandom.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// Looks at the bits because -0 compares equal to +0 and would slip through a float comparison.
uint32_t PadBits(const mVec3& v)
{
    return std::bit_cast<uint32_t>(v.pad);
}

// Degrees between v and +Y.
float AngleFromY(const mVec3& v)
{
    // Expects a unit vector. The clamp matters because rounding can push y slightly past 1, where
    // acos returns NaN.
    return static_cast<float>(std::acos(std::clamp(static_cast<double>(v.y), -1.0, 1.0)) * 180.0 / std::numbers::pi);
}

// A draw of a generator as a float in [0, 1).
double Unit(uint32_t draw)
{
    // The largest 32-bit draw rounds up to 4294967296 as a float, and the product is still about
    // 0.9999998, so the result stays below 1.
    return static_cast<double>(static_cast<float>(draw) * 2.32830602e-10f);
}

} // namespace

TEST(mVec3Test, IsOne16ByteSlotWhosePadIsAlwaysPositiveZero)
{
    static_assert(sizeof(mVec3) == 16 && alignof(mVec3) == 16);
    const mVec3 zero(0.0f, 0.0f, 0.0f);
    mVec3 v;

    // Flipping the sign of four lanes at once would leave -0 in the pad, which PadBits would
    // reveal.
    v.Negate(zero);
    EXPECT_TRUE(std::signbit(v.x) && std::signbit(v.y) && std::signbit(v.z)) << "0 becomes -0";
    EXPECT_EQ(PadBits(v), 0u);

    // A four-lane division would compute 0 / 0 in the pad and leave NaN there.
    v.CompDiv(mVec3(1.0f, 0.0f, -1.0f), zero);
    EXPECT_EQ(v.x, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(v.y));
    EXPECT_EQ(v.z, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PadBits(v), 0u);

    // _mm_set_ps lists the highest lane first, so -7 is the fourth lane and x is 1.
    v = mVec3(_mm_set_ps(-7.0f, 3.0f, 2.0f, 1.0f));
    EXPECT_EQ(v, mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(PadBits(v), 0u) << "the fourth lane is dropped";

    // Zero times infinity is NaN, so the pad must be cleared after the multiplication too.
    v.Scale(mVec3(1.0f, 2.0f, 3.0f), std::numeric_limits<float>::infinity());
    EXPECT_EQ(PadBits(v), 0u);

    mVec3 copy;
    std::memcpy(&copy, &v, sizeof(copy));
    EXPECT_EQ(PadBits(copy), 0u);
}

TEST(mVec3Test, NormalizeReturnsLengthAndKeepsZero)
{
    mVec3 v(3.0f, 0.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.Normalize(), 5.0f);
    EXPECT_TRUE(Near(v, mVec3(0.6f, 0.0f, 0.8f), 1e-6f));

    mVec3 zero = mVec3::Zero();
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero, mVec3::Zero());
    zero.FastNormalize();
    EXPECT_EQ(zero, mVec3::Zero());

    // The squared length, 1e-40, is below the normal float range and may lose precision or become
    // zero, so the test demands no more than a result that is not NaN.
    mVec3 tiny(1e-20f, 0.0f, 0.0f);
    tiny.Normalize();
    EXPECT_FALSE(std::isnan(tiny.x));
}

TEST(mVec3Test, CrossIsRightHanded)
{
    struct Case {
        mVec3 a;
        mVec3 b;
        mVec3 cross;
    };
    const Case cases[] = {
        { mVec3::XAxis(), mVec3::YAxis(), mVec3::ZAxis() },
        { mVec3::YAxis(), mVec3::ZAxis(), mVec3::XAxis() },
        { mVec3::ZAxis(), mVec3::XAxis(), mVec3::YAxis() },
        { mVec3::YAxis(), mVec3::XAxis(), mVec3(0.0f, 0.0f, -1.0f) },
        { mVec3(1.0f, 2.0f, 3.0f), mVec3(4.0f, 5.0f, 6.0f), mVec3(-3.0f, 6.0f, -3.0f) },
    };
    for (const Case& c : cases) {
        mVec3 v;
        v.Cross(c.a, c.b);
        EXPECT_EQ(v, c.cross);
    }
    mVec3 v(1.0f, 2.0f, 3.0f);
    // The operands must be read before the result is written: storing x = -3 too early would spoil
    // y = 3 * 4 - 1 * 6 = 6.
    v.Cross(v, mVec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(v, mVec3(-3.0f, 6.0f, -3.0f)) << "the result may be an operand";
}

TEST(mVec3Test, MakeNormalOfCounterClockwiseTriangleFacesUpAndDegenerateIsZero)
{
    mVec3 n;
    n.MakeNormal(mVec3(0.0f, 0.0f, 5.0f), mVec3(2.0f, 0.0f, 5.0f), mVec3(2.0f, 3.0f, 5.0f));
    EXPECT_EQ(n, mVec3::ZAxis());

    n.MakeNormal(mVec3(1.0f, 1.0f, 1.0f), mVec3(2.0f, 2.0f, 2.0f), mVec3(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(n, mVec3::Zero());
}

TEST(mVec3Test, IsColinear)
{
    struct Case {
        mVec3 self;
        mVec3 other;
        bool colinear;
    };
    // Twice (1, 2, 3) is (2, 4, 6): an error of 0.0005 in z passes and 0.002 does not. A negative
    // factor, here -0.5, also counts as colinear.
    const Case cases[] = {
        { mVec3(1.0f, 2.0f, 3.0f), mVec3(2.0f, 4.0f, 6.0005f), true },
        { mVec3(1.0f, 2.0f, 3.0f), mVec3(2.0f, 4.0f, 6.002f), false },
        { mVec3(1.0f, 2.0f, 3.0f), mVec3(-0.5f, -1.0f, -1.5f), true },
        { mVec3(0.0f, 1.0f, 0.0f), mVec3(5.0f, 1.0f, 0.0f), true },
        { mVec3(0.0f, 2.0f, 0.0f), mVec3(5.0f, 1.0f, 0.0f), false },
        { mVec3::Zero(), mVec3(1.0f, 2.0f, 3.0f), true },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.self.IsColinear(c.other), c.colinear);
    }
}

TEST(mVec3Test, ComparisonsAreExactAndLexicographic)
{
    EXPECT_TRUE(mVec3(1.0f, 2.0f, 3.0f) < mVec3(1.0f, 2.0f, 4.0f));
    EXPECT_FALSE(mVec3(1.0f, 2.0f, 3.0f) < mVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(mVec3(1.0f, 5.0f, 0.0f) < mVec3(2.0f, 0.0f, 0.0f));
    EXPECT_FALSE(mVec3(1.0f, 3.0f, 0.0f) < mVec3(1.0f, 2.0f, 9.0f));

    const mVec3 v(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(v.ApproxEqual(v, 0.0f));
    // One float step above 3 already fails at zero tolerance, while equal values pass.
    EXPECT_FALSE(v.ApproxEqual(mVec3(1.0f, 2.0f, std::nextafter(3.0f, 4.0f)), 0.0f));
    EXPECT_TRUE(v.ApproxEqual(mVec3(1.25f, 2.0f, 3.0f), 0.25f)) << "the tolerance is inclusive";
    EXPECT_TRUE(mVec3(0.0f, 0.0f, 0.0f) == mVec3(-0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(mVec3(0.0f, 0.0f, 0.0f) != mVec3(-0.0f, 0.0f, 0.0f));
}

TEST(mVec3Test, HeadingAndPitch)
{
    struct Case {
        mVec3 v;
        float heading;
        float pitch;
    };
    // Pitch is the arcsine of z alone, so the vector is expected to have unit length: (0, 0.5,
    // -0.5) reads -30, not the -45 of its actual slope. Straight up has no heading and reads 0.
    const Case cases[] = {
        { mVec3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f },
        { mVec3(-1.0f, 0.0f, 0.0f), 90.0f, 0.0f },
        { mVec3(1.0f, 0.0f, 0.0f), -90.0f, 0.0f },
        { mVec3(0.0f, -1.0f, 0.0f), 180.0f, 0.0f },
        { mVec3(0.0f, 0.0f, 1.0f), 0.0f, 90.0f },
        { mVec3(0.0f, 0.5f, -0.5f), 0.0f, -30.0f },
    };
    for (const Case& c : cases) {
        float h;
        float p;
        c.v.GetHP(&h, &p);
        EXPECT_NEAR(h, c.heading, 1e-4f);
        EXPECT_NEAR(p, c.pitch, 1e-4f);
    }
    // Normalized vectors can overshoot 1 by a rounding step, which lies outside the arcsine's
    // domain.
    EXPECT_EQ(mVec3(0.0f, 0.0f, 1.0000001f).GetP(), mVec3(0.0f, 0.0f, 1.0f).GetP()) << "clamped, not NaN";
    EXPECT_EQ(mVec3(0.0f, 0.0f, -1.0000001f).GetP(), mVec3(0.0f, 0.0f, -1.0f).GetP());

    mVec3 v;
    v.SetH(90.0f);
    EXPECT_TRUE(Near(v, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    v.SetHP(-90.0f, 30.0f);
    EXPECT_TRUE(Near(v, mVec3(0.8660254f, 0.0f, 0.5f), 1e-6f));
    // The grid avoids pitches of 90 degrees, where the heading is lost, and a heading of 180,
    // where the sign could flip.
    for (float h = -170.0f; h < 180.0f; h += 35.0f) {
        for (float p = -80.0f; p <= 80.0f; p += 40.0f) {
            v.SetHP(h, p);
            EXPECT_NEAR(v.GetH(), h, 1e-3f);
            EXPECT_NEAR(v.GetP(), p, 1e-3f);
        }
    }
}

TEST(mVec3Test, ArithmeticFollowsItsFormulas)
{
    const mVec3 a(1.0f, -2.0f, 3.0f);
    const mVec3 b(4.0f, 5.0f, -6.0f);
    mVec3 v = a;
    v += b;
    EXPECT_EQ(v, mVec3(5.0f, 3.0f, -3.0f));
    v -= a;
    EXPECT_EQ(v, b);
    v *= 0.5f;
    EXPECT_EQ(v, mVec3(2.0f, 2.5f, -3.0f));
    v.AddScaled(a, 2.0f, b, -1.0f, mVec3::One(), 0.5f);
    EXPECT_EQ(v, mVec3(-1.5f, -8.5f, 12.5f));
    v.AddScaled(a, b, 0.5f);
    EXPECT_EQ(v, mVec3(3.0f, 0.5f, 0.0f));
    // This form starts from the vector's current value, (3, 0.5, 0), and moves it halfway to a.
    v.Lerp(a, 0.5f);
    EXPECT_EQ(v, mVec3(2.0f, -0.75f, 1.5f));
    v.Abs(mVec3(-1.0f, 2.0f, -0.0f));
    EXPECT_EQ(v, mVec3(1.0f, 2.0f, 0.0f));
    // Needs its own check because EXPECT_EQ takes -0 and 0 as equal.
    EXPECT_FALSE(std::signbit(v.z));
    v.SetMin(a, b);
    EXPECT_EQ(v, mVec3(1.0f, -2.0f, -6.0f));
    v.SetMax(a, b);
    EXPECT_EQ(v, mVec3(4.0f, 5.0f, 3.0f));
    EXPECT_EQ(a.Dot(b), -24.0f);
    EXPECT_FLOAT_EQ(mVec3(1.0f, 2.0f, 2.0f).Distance(mVec3(2.0f, 4.0f, 4.0f)), 3.0f);
}

TEST(mVec3Test, ClampLetsTheUpperBoundWinWhenInverted)
{
    mVec3 v;
    v.Clamp(mVec3(-5.0f, 0.5f, 5.0f), mVec3::Zero(), mVec3::One());
    EXPECT_EQ(v, mVec3(0.0f, 0.5f, 1.0f));
    // The upper bound is applied last: 0.5 is raised to 2, then cut to 1. This is the reverse of
    // mVec2, so the two are not interchangeable when bounds may be inverted.
    v.Clamp(mVec3(0.5f, -9.0f, 9.0f), 2.0f, 1.0f);
    EXPECT_EQ(v, mVec3(1.0f, 1.0f, 1.0f));
    v.Set(-2.0f, 0.25f, 2.0f);
    v.Clamp(-1.0f, 1.0f);
    EXPECT_EQ(v, mVec3(-1.0f, 0.25f, 1.0f));
}

TEST(mVec3Test, RotatesByQuaternionAsItsBasis)
{
    mQuat quarterTurnZ;
    quarterTurnZ.SetAxisAngle(mVec3::ZAxis(), 90.0f);
    mVec3 v;
    v.Xform(mVec3::XAxis(), quarterTurnZ);
    EXPECT_TRUE(Near(v, mVec3::YAxis(), 1e-6f)) << "90 degrees about Z carries X to Y";
    // Source and destination are the same vector, so this also covers in-place use.
    v.XformInv(v, quarterTurnZ);
    EXPECT_TRUE(Near(v, mVec3::XAxis(), 1e-6f));

    mTestRandom random(7);
    for (int i = 0; i < 50; ++i) {
        const mQuat q = random.UnitQuat();
        const mVec3 p = random.Vector(10.0f);
        mBasis transposed;
        transposed.SetQuat(q);
        // Inverting the basis gives an independent route to the inverse rotation, against which
        // XformInv is compared.
        transposed.Inverse();
        mVec3 expected;
        expected.Xform(p, transposed);
        mVec3 back;
        back.XformInv(p, q);
        EXPECT_TRUE(Near(back, expected, 1e-5f));
        v.Xform(p, q);
        v.XformInv(v, q);
        EXPECT_TRUE(Near(v, p, 1e-4f));
    }
}

TEST(mVec3Test, RandDirGivesUnitVectorsWithinTheCone)
{
    cSetRandomSeed(0x1234567u, 0);
    for (const float maxAngle : { 0.0f, 10.0f, 90.0f, 180.0f }) {
        int below = 0;
        int above = 0;
        for (int i = 0; i < 500; ++i) {
            mVec3 v;
            v.RandDir(maxAngle);
            EXPECT_NEAR(v.Length(), 1.0f, 1e-6f) << "cone " << maxAngle;
            // Near +Y the arccosine is steep: one float step below 1 in y already reads as about
            // 0.02 degrees, hence the slack of 0.05.
            EXPECT_LE(AngleFromY(v), maxAngle + 0.05f) << "cone " << maxAngle;
            EXPECT_EQ(PadBits(v), 0u);
            below += v.y < -0.5f;
            above += v.y > 0.5f;
        }
        if (maxAngle == 180.0f) {
            EXPECT_GT(below, 0) << "a cone of 180 degrees reaches every direction";
            EXPECT_GT(above, 0);
        }
    }
    mVec3 straight;
    // With no opening angle the result must be exactly +Y, without rounding residue.
    straight.RandDir(0.0f);
    EXPECT_EQ(straight, mVec3::YAxis());
}

TEST(mVec3Test, RandDirIsReproducibleFromTheSharedSeed)
{
    const auto draw = [](uint32_t seed) {
        cSetRandomSeed(seed, 0);
        std::vector<mVec3> directions(50);
        for (mVec3& v : directions) {
            v.RandDir(45.0f);
        }
        return directions;
    };
    const std::vector<mVec3> first = draw(99);
    // Compares raw bytes, which works because the pad has a fixed value too.
    EXPECT_EQ(std::memcmp(first.data(), draw(99).data(), first.size() * sizeof(mVec3)), 0);
    EXPECT_NE(first[0], draw(100)[0]);

    // The first draw tilts away from +Y, the second turns about it; each call takes two.
    for (const uint32_t seed : { 1u, 2u, 77u, 0xDEADBEEFu }) {
        cSetRandomSeed(seed, 0);
        const double u1 = Unit(cRand());
        const double u2 = Unit(cRand());
        cSetRandomSeed(seed, 0);
        mVec3 v;
        v.RandDir(60.0f);
        // The tilt runs from +60 down to -60 degrees as u1 goes from 0 to 1; u1 = 0.25 gives 30. A
        // negative tilt leans to the opposite side and stays within the cone.
        const double theta = (1.0 - 2.0 * u1) * 60.0 * std::numbers::pi / 180.0;
        const double phi = 360.0 * u2 * std::numbers::pi / 180.0;
        const mVec3 expected(static_cast<float>(std::cos(phi) * std::sin(theta)), static_cast<float>(std::cos(theta)),
                             static_cast<float>(std::sin(phi) * std::sin(theta)));
        EXPECT_TRUE(Near(v, expected, 1e-5f)) << "seed " << seed;
        uint32_t seedAfter;
        uint32_t counter;
        cGetRandomSeed(&seedAfter, &counter);
        // The counter restarted at 0 with the seed, so 2 means one call consumed exactly two
        // draws.
        EXPECT_EQ(counter, 2u);
    }
}

TEST(mVec3Test, IRandDirLeavesTheSharedGeneratorAlone)
{
    cSetRandomSeed(5, 10);
    mVec3 previous = mVec3::Zero();
    for (int i = 0; i < 100; ++i) {
        mVec3 v;
        v.IRandDir(30.0f);
        EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
        EXPECT_LE(AngleFromY(v), 30.05f);
        // Successive directions must differ, so the generator behind IRandDir does advance. The
        // initial zero vector cannot equal a unit vector, so the first pass holds as well.
        EXPECT_NE(v, previous);
        previous = v;
    }
    uint32_t seed;
    uint32_t counter;
    cGetRandomSeed(&seed, &counter);
    // A hundred calls leave both the seed and the counter as set above, so code that relies on the
    // shared sequence is not disturbed.
    EXPECT_EQ(seed, 5u);
    EXPECT_EQ(counter, 10u);
}
