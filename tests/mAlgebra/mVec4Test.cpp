/*
 * Checks mVec4 construction, component arithmetic, normalisation and ordering against results
 * worked out by hand. Exact comparison is used where the inputs give exact floats, and a float
 * tolerance where a square root is involved.
 */
#include "mTestSupport.h"

TEST(mVec4Test, FromVec3TakesZeroW)
{
    const mVec3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(mVec4(v), mVec4(1.0f, 2.0f, 3.0f, 0.0f));
    mVec4 w(9.0f);
    // Starting from all nines shows that the assignment overwrites w with 0 instead of keeping it.
    w = v;
    EXPECT_EQ(w, mVec4(1.0f, 2.0f, 3.0f, 0.0f));
    // _mm_set_ps takes the highest lane first, so 1 lands in x.
    EXPECT_EQ(mVec4(_mm_set_ps(4.0f, 3.0f, 2.0f, 1.0f)), mVec4(1.0f, 2.0f, 3.0f, 4.0f));
    float x;
    float y;
    float z;
    float s;
    mVec4(5.0f, 6.0f, 7.0f, 8.0f).Get(x, y, z, s);
    EXPECT_EQ(mVec4(x, y, z, s), mVec4(5.0f, 6.0f, 7.0f, 8.0f));
}

TEST(mVec4Test, WorksOverAllFourComponents)
{
    const mVec4 a(1.0f, 2.0f, 3.0f, 4.0f);
    const mVec4 b(2.0f, 0.0f, -1.0f, 0.5f);
    EXPECT_EQ(a.Dot(b), 1.0f);
    mVec4 v;
    v.CompMult(a, b);
    EXPECT_EQ(v, mVec4(2.0f, 0.0f, -3.0f, 2.0f));
    v.AddScaled(a, 1.0f, b, 2.0f);
    EXPECT_EQ(v, mVec4(5.0f, 2.0f, 1.0f, 5.0f));
    v.Lerp(a, b, 0.5f);
    EXPECT_EQ(v, mVec4(1.5f, 1.0f, 1.0f, 2.25f));
    v.Clamp(a, 1.5f, 3.5f);
    EXPECT_EQ(v, mVec4(1.5f, 2.0f, 3.0f, 3.5f));
    // Zero and minus zero compare equal, so only the sign bit shows the negation.
    v.Negate(mVec4(0.0f));
    EXPECT_TRUE(std::signbit(v.w));
    EXPECT_FLOAT_EQ(a.Distance(mVec4(2.0f, 3.0f, 4.0f, 5.0f)), 2.0f);
}

TEST(mVec4Test, NormalizeReturnsLengthAndKeepsZero)
{
    mVec4 v(1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(v.Normalize(), 2.0f);
    EXPECT_EQ(v, mVec4(0.5f));
    mVec4 zero(0.0f);
    EXPECT_EQ(zero.Normalize(), 0.0f);
    EXPECT_EQ(zero, mVec4(0.0f));
}

TEST(mVec4Test, OrderIsLexicographicUpToW)
{
    EXPECT_TRUE(mVec4(1.0f, 2.0f, 3.0f, 4.0f) < mVec4(1.0f, 2.0f, 3.0f, 5.0f));
    EXPECT_FALSE(mVec4(1.0f, 2.0f, 3.0f, 4.0f) < mVec4(1.0f, 2.0f, 3.0f, 4.0f));
    EXPECT_TRUE(mVec4(1.0f, 2.0f, 2.0f, 9.0f) < mVec4(1.0f, 2.0f, 3.0f, 0.0f));
    // z decides before w is looked at.
    EXPECT_FALSE(mVec4(1.0f, 2.0f, 4.0f, 0.0f) < mVec4(1.0f, 2.0f, 3.0f, 9.0f));
    EXPECT_TRUE(mVec4(1.0f, 2.0f, 3.0f, 4.0f) != mVec4(1.0f, 2.0f, 3.0f, -4.0f));
}
