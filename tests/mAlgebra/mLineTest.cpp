/*
 * Checks closest-point queries on a line, on a segment and between two lines against answers
 * worked out by hand. Each test calls a static mLine function and compares the points it writes
 * through pointers with the expected ones. The line queries accept results beyond the two points
 * that define a line, while the segment query stops at its ends and also returns whether the
 * projection fell inside.
 */
#include "mAlgebra/mLine.h"

#include "mTestSupport.h"

#include <vector>

TEST(mLineTest, ClosestPointOnLine)
{
    struct Case {
        mVec3 a, b, p, expected;
    };
    // The result may lie beyond the two points: projecting (5, 3, -1) onto the x axis gives x = 5
    // although b is at x = 2. In the second row p - a = (-1, 1, 0) is perpendicular to the
    // direction (1, 1, 0), so the answer is a itself.
    const std::vector<Case> cases = {
        { mVec3(0.0f, 0.0f, 0.0f), mVec3(2.0f, 0.0f, 0.0f), mVec3(5.0f, 3.0f, -1.0f), mVec3(5.0f, 0.0f, 0.0f) },
        { mVec3(1.0f, 1.0f, 0.0f), mVec3(2.0f, 2.0f, 0.0f), mVec3(0.0f, 2.0f, 0.0f), mVec3(1.0f, 1.0f, 0.0f) },
        { mVec3(1.0f, 1.0f, 1.0f), mVec3(1.0f, 1.0f, 5.0f), mVec3(3.0f, 1.0f, -7.0f), mVec3(1.0f, 1.0f, -7.0f) },
        { mVec3(1.0f, 2.0f, 3.0f), mVec3(1.0f, 2.0f, 3.0f), mVec3(9.0f, 9.0f, 9.0f), mVec3(1.0f, 2.0f, 3.0f) },  // a = b
    };
    for (const Case& c : cases) {
        mVec3 out;
        mLine::FindClosestPointOnLine(c.a, c.b, c.p, &out);
        EXPECT_TRUE(Near(out, c.expected, 1e-5f));
    }
}

TEST(mLineTest, ClosestPointOnSegmentTellsWhetherItIsInside)
{
    const mVec3 a(0.0f, 0.0f, 0.0f);
    const mVec3 b(4.0f, 0.0f, 0.0f);
    struct Case {
        mVec3 a, b, p, expected;
        bool inside;
    };
    // A projection landing exactly on b counts as not inside, so p = (4, 1, 0) gives b and false,
    // just like a point beyond it.
    const std::vector<Case> cases = {
        { a, b, mVec3(1.0f, 2.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), true },
        { a, b, mVec3(6.0f, 1.0f, 0.0f), b, false },   // beyond b
        { a, b, mVec3(-1.0f, 1.0f, 0.0f), a, false },  // before a
        { a, b, mVec3(4.0f, 1.0f, 0.0f), b, false },   // at the end
        { a, a, mVec3(3.0f, 3.0f, 3.0f), a, false },   // zero length
    };
    for (const Case& c : cases) {
        mVec3 out;
        EXPECT_EQ(mLine::FindClosestPointOnSegment(c.a, c.b, c.p, &out), c.inside);
        EXPECT_TRUE(Near(out, c.expected, 1e-6f));
    }
}

TEST(mLineTest, IntersectGivesTheClosestPointsOfTwoLines)
{
    mVec3 onFirst;
    mVec3 onSecond;
    float s;
    float t;
    ASSERT_TRUE(mLine::Intersect(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 1.0f),
                                 mVec3(0.0f, 2.0f, 1.0f), &onFirst, &onSecond, &s, &t));
    EXPECT_NEAR(s, 0.0f, 1e-6f);
    // The second line starts at y = 1 and runs along +y in steps of 1, so reaching y = 0 takes one
    // step backwards.
    EXPECT_NEAR(t, -1.0f, 1e-6f);
    EXPECT_TRUE(Near(onFirst, mVec3(0.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(onSecond, mVec3(0.0f, 0.0f, 1.0f), 1e-6f));

    // Skew lines: the parameters are not clamped.
    ASSERT_TRUE(mLine::Intersect(mVec3(0.0f, 0.0f, 0.0f), mVec3(2.0f, 0.0f, 0.0f), mVec3(6.0f, -1.0f, 3.0f),
                                 mVec3(6.0f, 1.0f, 3.0f), &onFirst, &onSecond, &s, &t));
    // A parameter counts in multiples of the distance between a line's two points: x = 6 with
    // points 2 apart gives s = 3.
    EXPECT_NEAR(s, 3.0f, 1e-5f);
    EXPECT_NEAR(t, 0.5f, 1e-5f);
    EXPECT_TRUE(Near(onFirst, mVec3(6.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(onSecond, mVec3(6.0f, 0.0f, 3.0f), 1e-5f));
}

TEST(mLineTest, ParallelOrVeryShortLinesLeaveTheOutputsAlone)
{
    struct Case {
        mVec3 a, b, c, d;
    };
    // The rows cover separate parallel lines, one line run in opposite directions, and a
    // zero-length line in either position.
    const std::vector<Case> cases = {
        { mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(5.0f, 1.0f, 0.0f) },
        { mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(3.0f, 0.0f, 0.0f), mVec3(2.0f, 0.0f, 0.0f) },
        { mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 1.0f, 1.0f) },
        { mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f) },
        // Perpendicular but short: the threshold is absolute.
        { mVec3(0.0f, 0.0f, 0.0f), mVec3(0.001f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(0.0f, 1.001f, 0.0f) },
    };
    for (const Case& c : cases) {
        // Preset values make any write by the failing call visible, which is why the comparisons
        // below are exact.
        mVec3 onFirst(7.0f);
        mVec3 onSecond(7.0f);
        float s = 7.0f;
        float t = 7.0f;
        EXPECT_FALSE(mLine::Intersect(c.a, c.b, c.c, c.d, &onFirst, &onSecond, &s, &t));
        EXPECT_EQ(onFirst, mVec3(7.0f));
        EXPECT_EQ(onSecond, mVec3(7.0f));
        EXPECT_EQ(s, 7.0f);
        EXPECT_EQ(t, 7.0f);
    }
}
