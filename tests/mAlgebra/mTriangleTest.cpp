/*
 * Checks triangle geometry: area, barycentric weights, the closest point, the classification into
 * face, edge or corner, the enable bits and random sampling. Most tests loop over a table of
 * hand-computed cases, and the closest point is also compared with a dense grid of samples on
 * random triangles. Corners, edges and weights share one numbering, so the weight w0 belongs to V0
 * and vanishes on the edge V1–V2. The random sampling test depends on the shared generator, which
 * it seeds again before replaying the same draws.
 */
#include "mAlgebra/mTriangle.h"

#include "cFoundation/system/cRandom.h"
#include "mTestSupport.h"

#include <cmath>
#include <vector>

namespace {

using Pos = mTriangle::mTriColPos;

// The right triangle with its right angle at V0, legs of 4 along x and y.
mTriangle RightTriangle()
{
    return mTriangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(4.0f, 0.0f, 0.0f), mVec3(0.0f, 4.0f, 0.0f), mTriangle::mTriFlag_All);
}

// V0 gets the remaining weight 1 - w1 - w2, so the point stays in the triangle's plane for any
// input, also outside the triangle. On RightTriangle, w1 = 0.25 and w2 = 0.5 give (1, 2, 0), while
// w1 = 2 and w2 = -0.5 give (8, -2, 0).
mVec3 PointOnTriangle(const mTriangle& tri, float w1, float w2)
{
    mVec3 p;
    p.AddScaled(tri.v[0], 1.0f - w1 - w2, tri.v[1], w1, tri.v[2], w2);
    return p;
}

} // namespace

TEST(mTriangleTest, SettersLeaveThePlaneToTheOwner)
{
    mTriangle tri = RightTriangle();
    tri.plane.Set(tri.v[0], tri.v[1], tri.v[2]);
    // Copy construction carries the plane along, unlike Set(triangle) below.
    const mTriangle copy = tri;
    EXPECT_TRUE(Near(copy.plane, tri.plane, 0.0f));
    EXPECT_EQ(copy.flags, tri.flags);

    mTriangle other(mVec3(9.0f), mVec3(8.0f), mVec3(7.0f), 3u);
    // A plane facing y, unlike tri's, which faces z, so a Set that copied the plane would be
    // noticed.
    other.plane.Set(0.0f, 1.0f, 0.0f, 5.0f);
    other.Set(tri);
    EXPECT_EQ(other.v[2], tri.v[2]);
    EXPECT_EQ(other.flags, tri.flags);
    EXPECT_TRUE(Near(other.plane, mPlane(0.0f, 1.0f, 0.0f, 5.0f), 0.0f)) << "Set(triangle) keeps its own plane";
}

TEST(mTriangleTest, AreaIsHalfTheCrossProduct)
{
    struct Case {
        mTriangle tri;
        float area;
    };
    // The area is unsigned, so reversing the winding leaves it unchanged. In the third case the
    // edges (0, 3, 0) and (0, 0, 4) have a cross product of length 12, hence 6.
    const std::vector<Case> cases = {
        { mTriangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), 0u), 0.5f },
        { mTriangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), 0u), 0.5f },  // reversed
        { mTriangle(mVec3(1.0f, 1.0f, 1.0f), mVec3(1.0f, 4.0f, 1.0f), mVec3(1.0f, 1.0f, 5.0f), 0u), 6.0f },
        { mTriangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 1.0f, 1.0f), mVec3(2.0f, 2.0f, 2.0f), 0u), 0.0f },  // collinear
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.tri.GetArea(), c.area, 1e-6f);
    }
}

TEST(mTriangleTest, BarycentricWeightsOfKnownPoints)
{
    const mTriangle tri(mVec3(1.0f, 0.0f, 2.0f), mVec3(4.0f, 1.0f, 2.0f), mVec3(2.0f, 5.0f, 2.0f), 0u);
    struct Case {
        mVec3 p;
        float w0, w1, w2;
    };
    mVec3 centroid;
    centroid.AddScaled(tri.v[0], 1.0f / 3.0f, tri.v[1], 1.0f / 3.0f, tri.v[2], 1.0f / 3.0f);
    mVec3 abovePlane = PointOnTriangle(tri, 0.25f, 0.5f);
    // The triangle lies in the plane z = 2, so a shift along z follows its normal and leaves the
    // projected point and its weights as they were.
    abovePlane.z += 3.0f;
    const std::vector<Case> cases = {
        { tri.v[0], 1.0f, 0.0f, 0.0f },
        { tri.v[1], 0.0f, 1.0f, 0.0f },
        { tri.v[2], 0.0f, 0.0f, 1.0f },
        { centroid, 1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f },
        { abovePlane, 0.25f, 0.25f, 0.5f },                 // off the plane: its projection
        { PointOnTriangle(tri, 2.0f, -0.5f), -0.5f, 2.0f, -0.5f },  // outside
    };
    for (const Case& c : cases) {
        float w0;
        float w1;
        float w2;
        // Asserted rather than expected, since the weights below mean nothing if the call reports
        // failure.
        ASSERT_TRUE(tri.GetBarycentricCoordinate(c.p, &w0, &w1, &w2));
        EXPECT_NEAR(w0, c.w0, 1e-5f);
        EXPECT_NEAR(w1, c.w1, 1e-5f);
        EXPECT_NEAR(w2, c.w2, 1e-5f);
    }
}

TEST(mTriangleTest, DegenerateTrianglesHaveNoWeightsAndNoPosition)
{
    // Three ways to have no area: three equal corners, three distinct corners on one line, and two
    // equal corners.
    const std::vector<mTriangle> degenerate = {
        mTriangle(mVec3(1.0f, 2.0f, 3.0f), mVec3(1.0f, 2.0f, 3.0f), mVec3(1.0f, 2.0f, 3.0f), mTriangle::mTriFlag_All),
        mTriangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(3.0f, 0.0f, 0.0f), mTriangle::mTriFlag_All),
        mTriangle(mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f), mTriangle::mTriFlag_All),
    };
    for (const mTriangle& tri : degenerate) {
        // The nonzero start values prove that a failed call writes zeros instead of leaving the
        // outputs untouched.
        float w[3] = { 9.0f, 9.0f, 9.0f };
        EXPECT_FALSE(tri.GetBarycentricCoordinate(mVec3(0.5f, 0.5f, 0.0f), &w[0], &w[1], &w[2]));
        EXPECT_EQ(w[0], 0.0f);
        EXPECT_EQ(w[1], 0.0f);
        EXPECT_EQ(w[2], 0.0f);
        // The opposite contract to the weights: on a degenerate triangle the closest point is left
        // as the caller set it, and the flag tells the caller not to use it.
        mVec3 out(7.0f);
        bool isDegenerate = false;
        EXPECT_EQ(tri.FindClosestPoint(mVec3(0.5f, 0.5f, 1.0f), mVec3(0.5f, 0.5f, 0.0f), &out, &isDegenerate),
                  mTriangle::mTriColPos_None);
        EXPECT_TRUE(isDegenerate);
        EXPECT_EQ(out, mVec3(7.0f));
        EXPECT_EQ(tri.FindLocation(mVec3(0.5f, 0.5f, 0.0f)), mTriangle::mTriColPos_None);
    }
}

TEST(mTriangleTest, ClosestPointClassifiesFaceEdgesAndCorners)
{
    const mTriangle tri = RightTriangle();
    struct Case {
        mVec3 p;
        Pos position;
        mVec3 closest;
    };
    // The signs of the weights pick the region. (3, 3) has w0 = 1 - 0.75 - 0.75 = -0.5 and the
    // others positive, so it lies beyond V1–V2. (5, -0.5) has w1 = 1.25 and w0 = w2 = -0.125; with
    // two negative weights it falls in the cone at V1.
    const std::vector<Case> cases = {
        { mVec3(1.0f, 1.0f, 0.0f), mTriangle::mTriColPos_Face, mVec3(1.0f, 1.0f, 0.0f) },
        { mVec3(2.0f, -1.0f, 0.0f), mTriangle::mTriColPos_Edge01, mVec3(2.0f, 0.0f, 0.0f) },  // beyond the middle of V0–V1
        { mVec3(3.0f, 3.0f, 0.0f), mTriangle::mTriColPos_Edge12, mVec3(2.0f, 2.0f, 0.0f) },
        { mVec3(-1.0f, 2.0f, 0.0f), mTriangle::mTriColPos_Edge20, mVec3(0.0f, 2.0f, 0.0f) },
        { mVec3(-1.0f, -1.0f, 0.0f), mTriangle::mTriColPos_Vertex0, mVec3(0.0f, 0.0f, 0.0f) },  // corner cone
        { mVec3(5.0f, -0.5f, 0.0f), mTriangle::mTriColPos_Vertex1, mVec3(4.0f, 0.0f, 0.0f) },
        { mVec3(-0.5f, 6.0f, 0.0f), mTriangle::mTriColPos_Vertex2, mVec3(0.0f, 4.0f, 0.0f) },
        // Beyond V1–V2 but past its end: the edge's projection is clamped to V1.
        { mVec3(6.0f, 1.0f, 0.0f), mTriangle::mTriColPos_Vertex1, mVec3(4.0f, 0.0f, 0.0f) },
        { mVec3(2.0f, 0.0f, 0.0f), mTriangle::mTriColPos_Face, mVec3(2.0f, 0.0f, 0.0f) },  // on V0–V1 counts as the face
        { mVec3(4.0f, 0.0f, 0.0f), mTriangle::mTriColPos_Vertex1, mVec3(4.0f, 0.0f, 0.0f) },
        { mVec3(0.0f, 0.0f, 0.0f), mTriangle::mTriColPos_Vertex0, mVec3(0.0f, 0.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        mVec3 ref = c.p;
        ref.z = 2.5f;  // the reference point above the plane projects onto p
        mVec3 out;
        // Starts as true so that the check below proves the call clears it.
        bool degenerate = true;
        EXPECT_EQ(tri.FindClosestPoint(ref, c.p, &out, &degenerate), c.position) << c.p.x << ", " << c.p.y;
        EXPECT_FALSE(degenerate);
        EXPECT_TRUE(Near(out, c.closest, 1e-5f)) << c.p.x << ", " << c.p.y;
    }
}

// In the cone opposite an obtuse corner the corner is not the nearest point: an edge
// that meets there is nearer.
TEST(mTriangleTest, ClosestPointBeyondAnObtuseCornerLiesOnAnEdge)
{
    const mTriangle tri(mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(-1.0f, 0.1f, 0.0f),
                        mTriangle::mTriFlag_All);
    // Here w2 = -1 / 0.1 = -10 and w1 = 0.9 - 10 = -9.1, which would suggest V0. But V0 is
    // sqrt(1.81), about 1.35, away, while (0.9, 0, 0) on V0–V1 is at distance 1.
    const mVec3 p(0.9f, -1.0f, 0.0f);  // w1 and w2 both negative
    mVec3 out;
    bool degenerate;
    EXPECT_EQ(tri.FindClosestPoint(p, p, &out, &degenerate), mTriangle::mTriColPos_Edge01);
    EXPECT_TRUE(Near(out, mVec3(0.9f, 0.0f, 0.0f), 1e-5f));
}

TEST(mTriangleTest, ClosestPointIsNeverFartherThanAnyPointOfTheTriangle)
{
    mTestRandom random(41);
    for (int trial = 0; trial < 200; ++trial) {
        mTriangle tri(random.Vector(5.0f), random.Vector(5.0f), random.Vector(5.0f), mTriangle::mTriFlag_All);
        mVec3 normal;
        normal.MakeNormal(tri.v[0], tri.v[1], tri.v[2]);
        // Slivers are skipped: their normal and weights come from a small cross product, where
        // rounding could exceed the tolerance used below.
        if (tri.GetArea() < 0.5f) {
            continue;
        }
        const mVec3 ref = random.Vector(10.0f);
        mVec3 p;
        // Projects ref onto the triangle's plane by moving it along the unit normal by the signed
        // distance, n·v0 - n·ref. FindClosestPoint takes both the reference point and this
        // projection.
        p.AddScaled(ref, normal, -normal.Dot(ref) + normal.Dot(tri.v[0]));
        mVec3 out;
        bool degenerate;
        tri.FindClosestPoint(ref, p, &out, &degenerate);
        ASSERT_FALSE(degenerate);
        const float found = out.Distance(p);
        for (int i = 0; i <= 40; ++i) {
            // Keeping i + j at 40 or less leaves w0 at zero or above, so the 861 samples stay on
            // the triangle. The true closest point can be no farther than any of them, apart from
            // rounding.
            for (int j = 0; i + j <= 40; ++j) {
                const float sample = PointOnTriangle(tri, i / 40.0f, j / 40.0f).Distance(p);
                ASSERT_LE(found, sample + 1e-4f) << "trial " << trial;
            }
        }
    }
}

TEST(mTriangleTest, LocationWithTolerance)
{
    const mTriangle tri = RightTriangle();
    struct Case {
        mVec3 p;
        Pos position;
    };
    // Unlike FindClosestPoint, which calls (2, 0, 0) a face hit, FindLocation treats weights near
    // zero as zero. The second case has w0 = 2e-6 and still counts as V1–V2; the last has w2 =
    // -2.5e-7 and still counts as V0–V1.
    const std::vector<Case> cases = {
        { PointOnTriangle(tri, 1.0f / 3.0f, 1.0f / 3.0f), mTriangle::mTriColPos_Face },
        { PointOnTriangle(tri, 0.5f - 1e-6f, 0.5f - 1e-6f), mTriangle::mTriColPos_Edge12 },  // 1e-6 inside V1–V2
        { mVec3(2.0f, 0.0f, 0.0f), mTriangle::mTriColPos_Edge01 },
        { mVec3(0.0f, 2.0f, 0.0f), mTriangle::mTriColPos_Edge20 },
        { mVec3(0.0f, 0.0f, 0.0f), mTriangle::mTriColPos_Vertex0 },
        { mVec3(4.0f, 0.0f, 0.0f), mTriangle::mTriColPos_Vertex1 },
        { mVec3(0.0f, 4.0f, 0.0f), mTriangle::mTriColPos_Vertex2 },
        { mVec3(2.0f, -1e-6f, 0.0f), mTriangle::mTriColPos_Edge01 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tri.FindLocation(c.p), c.position) << c.p.x << ", " << c.p.y;
    }
}

TEST(mTriangleTest, PositionsFollowTheirEnableBits)
{
    struct Case {
        uint32_t flags;
        Pos position;
        bool enabled;
    };
    // The face needs no bit and stays enabled with flags of 0. Edges and corners each answer to
    // their own bit, so a neighbour's bit does not enable them.
    const std::vector<Case> cases = {
        { 0u, mTriangle::mTriColPos_Face, true },
        { 0u, mTriangle::mTriColPos_Edge01, false },
        { 0u, mTriangle::mTriColPos_Vertex2, false },
        { mTriangle::mTriFlag_Edge01, mTriangle::mTriColPos_Edge01, true },
        { mTriangle::mTriFlag_Edge12, mTriangle::mTriColPos_Edge12, true },
        { mTriangle::mTriFlag_Edge20, mTriangle::mTriColPos_Edge20, true },
        { mTriangle::mTriFlag_Vertex0, mTriangle::mTriColPos_Vertex0, true },
        { mTriangle::mTriFlag_Vertex1, mTriangle::mTriColPos_Vertex1, true },
        { mTriangle::mTriFlag_Vertex2, mTriangle::mTriColPos_Vertex2, true },
        { mTriangle::mTriFlag_Vertex2, mTriangle::mTriColPos_Vertex1, false },
        { mTriangle::mTriFlag_Edge01, mTriangle::mTriColPos_Edge12, false },
        { mTriangle::mTriFlag_All, mTriangle::mTriColPos_Vertex2, true },
    };
    for (const Case& c : cases) {
        mTriangle tri = RightTriangle();
        tri.flags = c.flags;
        EXPECT_EQ(tri.IsEnabled(c.position), c.enabled) << c.flags << " " << c.position;
    }
}

TEST(mTriangleTest, RandomWeightsAreUniformOverTheTriangleAndReproducible)
{
    cSetRandomSeed(1234u, 0u);
    const float kToUnit = 2.32830602e-10f;
    const float u1 = static_cast<float>(cRand()) * kToUnit;
    const float u2 = static_cast<float>(cRand()) * kToUnit;
    // Seeding again rewinds the generator, so the call below consumes the same two draws as u1 and
    // u2.
    cSetRandomSeed(1234u, 0u);
    float w0;
    float w1;
    float w2;
    mTriangle::GetRandomBarycentricCoordinate(&w0, &w1, &w2);
    // The part of the triangle with w0 above 1 - s covers s * s of its area, so s has to be
    // sqrt(u1) for an even spread; using u1 itself would crowd points towards V0. For u1 = 0.25
    // and u2 = 0.5, w0 is 0.5 and w2 is 0.25, which leaves 0.25 for w1.
    EXPECT_FLOAT_EQ(w0, 1.0f - std::sqrt(u1)) << "the square root takes the first draw";
    EXPECT_FLOAT_EQ(w2, u2 * std::sqrt(u1));

    double sumW1 = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        mTriangle::GetRandomBarycentricCoordinate(&w0, &w1, &w2);
        ASSERT_GE(w0, 0.0f);
        ASSERT_LE(w0, 1.0f);
        ASSERT_GE(w1, 0.0f);
        ASSERT_LE(w1, 1.0f);
        ASSERT_GE(w2, 0.0f);
        ASSERT_LE(w2, 1.0f);
        ASSERT_NEAR(w0 + w1 + w2, 1.0f, 1e-6f);
        sumW1 += w1;
    }
    // For uniform points the mean of 20000 draws has a standard error near 0.0017, so 0.01 leaves
    // ample room. The seed is fixed, so the outcome does not vary between runs.
    EXPECT_NEAR(sumW1 / kDraws, 1.0 / 3.0, 0.01) << "a uniform point has mean weights of one third";
}
