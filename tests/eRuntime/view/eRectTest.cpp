/*
 * Checks eRect, a position with a width and height, through its edges, comparison, point and
 * overlap queries, clamping and scaling. Most tests walk a table of cases and print the failing
 * one, which for rectangles goes through the stream operator defined here. Edges count as part of
 * the rectangle in both queries. Coordinates are mostly small whole numbers or halves that floats
 * hold exactly, so results are compared without a tolerance.
 */
#include "eRuntime/view/eRect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

// Beside eRect, where the test macros look for it.
static std::ostream& operator<<(std::ostream& out, const eRect& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

const eRect kTen(0.0f, 0.0f, 10.0f, 10.0f);

} // namespace

TEST(eRectTest, ConstructionAndEdges)
{
    const eRect r(mVec2(2.0f, 4.0f), mVec2(6.0f, 8.0f));
    EXPECT_EQ(r, eRect(2.0f, 4.0f, 6.0f, 8.0f));
    EXPECT_EQ(r.GetX2(), 8.0f);
    EXPECT_EQ(r.GetY2(), 12.0f);
    eRect set = r;
    set.Set(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_NE(set, r);
    EXPECT_EQ(set, eRect(1.0f, 2.0f, 3.0f, 4.0f));
}

TEST(eRectTest, NaNMemberMakesRectanglesUnequal)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const eRect r(0.0f, nan, 1.0f, 1.0f);
    // A NaN differs even from itself, so equality has to compare the members as floats; comparing
    // raw bytes would call r equal to itself.
    EXPECT_FALSE(r == r);
    EXPECT_TRUE(r != r);
}

TEST(eRectTest, ContainsIncludesEdges)
{
    struct Case {
        mVec2 point;
        bool inside;
    };
    const Case cases[] = {
        {{10.0f, 10.0f}, true},
        {{0.0f, 0.0f}, true},
        {{0.0f, 10.0f}, true},
        {{5.0f, 5.0f}, true},
        {{10.001f, 5.0f}, false},
        {{5.0f, -0.001f}, false},
        {{-1.0f, -1.0f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kTen.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(eRectTest, OverlapsWhenTouching)
{
    struct Case {
        eRect other;
        bool overlaps;
    };
    // The first two cases share a single corner point with kTen: one starts at 10, the other ends
    // at -5 + 5 = 0. The last four each leave a gap on one axis only, which is enough to separate
    // them.
    const Case cases[] = {
        {{10.0f, 10.0f, 5.0f, 5.0f}, true}, // corners touch
        {{-5.0f, -5.0f, 5.0f, 5.0f}, true},
        {{2.0f, 2.0f, 1.0f, 1.0f}, true}, // inside
        {{-5.0f, -5.0f, 20.0f, 20.0f}, true}, // around
        {{10.5f, 0.0f, 5.0f, 5.0f}, false}, // right
        {{0.0f, 10.5f, 5.0f, 5.0f}, false}, // below
        {{-6.0f, 0.0f, 5.0f, 5.0f}, false}, // left
        {{0.0f, -6.0f, 5.0f, 5.0f}, false}, // above
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kTen.Overlaps(c.other), c.overlaps) << c.other;
        // Overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.Overlaps(kTen), c.overlaps) << c.other;
    }
}

TEST(eRectTest, ClampKeepsThePartInsideTheBounds)
{
    const eRect bounds(0.0f, 0.0f, 100.0f, 100.0f);
    struct Case {
        eRect rect;
        eRect clamped;
    };
    // A rectangle wholly outside collapses onto the nearest edge: x from 200 to 210 becomes 100
    // with width 0, while its height stays 10. In the last case x from -10 to 190 is cut to 0 to
    // 100, and y from 90 to 140 to 90 to 100.
    const Case cases[] = {
        {{-5.0f, -5.0f, 10.0f, 10.0f}, {0.0f, 0.0f, 5.0f, 5.0f}},
        {{200.0f, 0.0f, 10.0f, 10.0f}, {100.0f, 0.0f, 0.0f, 10.0f}}, // right of the bounds
        {{0.0f, -50.0f, 10.0f, 10.0f}, {0.0f, 0.0f, 10.0f, 0.0f}}, // above
        {{10.0f, 20.0f, 30.0f, 40.0f}, {10.0f, 20.0f, 30.0f, 40.0f}}, // inside: unchanged
        {{-10.0f, 90.0f, 200.0f, 50.0f}, {0.0f, 90.0f, 100.0f, 10.0f}}, // wider than the bounds
    };
    for (const Case& c : cases) {
        eRect r = c.rect;
        r.Clamp(bounds);
        EXPECT_EQ(r, c.clamped) << c.rect << " gave " << r;
    }
}

TEST(eRectTest, ScaleMultipliesPositionAndExtent)
{
    eRect r(2.0f, 4.0f, 6.0f, 8.0f);
    r.Scale(0.5f);
    EXPECT_EQ(r, eRect(1.0f, 2.0f, 3.0f, 4.0f));
}
