/*
 * Checks the two-component vector: length, heading, clamping, arithmetic and ordering. Headings
 * are degrees from +y, positive towards -x, and are tested in both directions through GetH and
 * SetH.
 */
#include "mTestSupport.h"

TEST(mVec2Test, NormalizeReturnsLengthAndKeepsZero)
{
    mVec2 v(3.0f, 4.0f);
    EXPECT_FLOAT_EQ(v.Normalize(), 5.0f);
    EXPECT_TRUE(Near(v, mVec2(0.6f, 0.8f), 1e-6f));

    mVec2 zero(0.0f, 0.0f);
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero, mVec2(0.0f, 0.0f));
}

TEST(mVec2Test, HeadingIsCounterClockwiseFromForward)
{
    struct Case {
        mVec2 v;
        float heading;
    };
    const Case cases[] = {
        { mVec2(0.0f, 1.0f), 0.0f },
        { mVec2(1.0f, 0.0f), -90.0f },
        { mVec2(-1.0f, 0.0f), 90.0f },
        { mVec2(-1.0f, 1.0f), 45.0f },
        { mVec2(0.0f, -1.0f), 180.0f },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.v.GetH(), c.heading, 1e-4f) << c.v.x << ", " << c.v.y;
        // SetH builds a unit vector, so the input is normalized first; (-1, 1) has length sqrt(2).
        mVec2 unit = c.v;
        unit.Normalize();
        mVec2 built;
        built.SetH(c.heading);
        EXPECT_TRUE(Near(built, unit, 1e-6f)) << c.heading;
    }
    // A plain atan2(-x, y) would see -0 for x here and answer -180, so the sign at this point is
    // part of the contract.
    EXPECT_GT(mVec2(0.0f, -1.0f).GetH(), 0.0f) << "straight back reads +180, never -180";
}

TEST(mVec2Test, ClampLetsTheLowerBoundWinWhenInverted)
{
    mVec2 v;
    v.Clamp(mVec2(5.0f, -5.0f), mVec2(0.0f, 0.0f), mVec2(1.0f, 1.0f));
    EXPECT_EQ(v, mVec2(1.0f, 0.0f));

    // The lower bound is applied last: min(0.5, 1) = 0.5, then max(0.5, 2) = 2. mVec3 resolves
    // inverted bounds the other way.
    v.Clamp(mVec2(0.5f, 0.5f), 2.0f, 1.0f);
    EXPECT_EQ(v, mVec2(2.0f, 2.0f));

    v.Set(0.5f, 3.0f);
    v.Clamp(0.0f, 1.0f);
    EXPECT_EQ(v, mVec2(0.5f, 1.0f));
}

// Inputs and results are exact in binary, so EXPECT_EQ needs no tolerance.
TEST(mVec2Test, ArithmeticFollowsItsFormulas)
{
    const mVec2 a(1.0f, 2.0f);
    const mVec2 b(3.0f, -4.0f);
    mVec2 v;
    v.AddScaled(a, 2.0f, b, 0.5f);
    EXPECT_EQ(v, mVec2(3.5f, 2.0f));
    v.AddScaled(a, 1.0f, b, 1.0f, mVec2(1.0f, 1.0f), -1.0f);
    EXPECT_EQ(v, mVec2(3.0f, -3.0f));
    v.Lerp(a, b, 0.25f);
    EXPECT_EQ(v, mVec2(1.5f, 0.5f));
    v.CompDiv(b, a);
    EXPECT_EQ(v, mVec2(3.0f, -2.0f));
    EXPECT_EQ(a.Dot(b), -5.0f);
    EXPECT_EQ(a.DistanceSquared(b), 40.0f);
    v = a;
    v.SetMax(b);
    EXPECT_EQ(v, mVec2(3.0f, 2.0f));
}

TEST(mVec2Test, ComparisonsAreExactAndLexicographic)
{
    EXPECT_TRUE(mVec2(1.0f, 2.0f) < mVec2(1.0f, 3.0f));
    EXPECT_FALSE(mVec2(1.0f, 2.0f) < mVec2(1.0f, 2.0f));
    EXPECT_TRUE(mVec2(1.0f, 5.0f) < mVec2(2.0f, 0.0f));
    EXPECT_FALSE(mVec2(2.0f, 0.0f) < mVec2(1.0f, 5.0f));

    EXPECT_TRUE(mVec2(1.0f, 2.0f).ApproxEqual(mVec2(1.5f, 2.0f), 0.5f));
    // 2.0000002f is the next float after 2, the smallest difference a zero tolerance must still
    // catch.
    EXPECT_FALSE(mVec2(1.0f, 2.0f).ApproxEqual(mVec2(1.0f, 2.0000002f), 0.0f));
    EXPECT_TRUE(mVec2(1.0f, 2.0f) != mVec2(1.0f, 2.0000002f));
}
