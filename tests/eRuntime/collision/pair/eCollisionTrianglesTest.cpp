/*
 * Checks the sphere, box and capsule tests against a single triangle, using poses whose depths,
 * normals and separating axes can be worked out by hand. Each call takes a depth that it may only
 * lower, and fills the normal and edge directions as it goes. On overlap the tests read depth and
 * normal; on a miss they read the separating axis from the contact record. Sphere cases go through
 * one helper that presets its outputs with marker values, while box and capsule cases run from
 * tables.
 */
#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mPlane.h"

#include "collision/shape/PrimitiveShapes.h"
#include "support/PoseTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

constexpr float kTriangleTolerance = 1e-5f;

// The right triangle (0, 0, 0), (4, 0, 0), (0, 4, 0) facing +z.
struct Triangle {
    // Counter-clockwise seen from +z, so the winding agrees with the plane below. Edge i runs
    // between corner i and the next one, edge 2 closing back to corner 0.
    mVec3 corners[3] = {mVec3(0, 0, 0), mVec3(4, 0, 0), mVec3(0, 4, 0)};
    // Stored apart from the corners: a test that moves a corner must keep it in z = 0 or change
    // the plane too.
    mPlane plane = mPlane(mVec3(0, 0, 1), 0.0f);
};

bool Near(const mVec3& a, const mVec3& b, float tolerance = kTriangleTolerance)
{
    return a.ApproxEqual(b, tolerance);
}

// A separating axis may point either way.
bool NearEitherWay(const mVec3& a, const mVec3& b, float tolerance = kTriangleTolerance)
{
    mVec3 negated;
    negated.Negate(b);
    return Near(a, b, tolerance) || Near(a, negated, tolerance);
}

// What one call left behind; a field the call didn't write keeps its preset from SphereAgainst.
struct SphereResult {
    bool overlap;
    float depth;
    mVec3 normal;
    mVec3 axis;
    mVec3 edges[3];
};

SphereResult SphereAgainst(const Triangle& triangle, float radius, const mOCS& frame, float depthIn = FLT_MAX)
{
    // No unit vector has a component of 9, so a normal or edge still holding it was never written.
    SphereResult result {false, depthIn, mVec3(9.0f), mVec3(0.0f), {mVec3(9.0f), mVec3(9.0f), mVec3(9.0f)}};
    eCollisionContactInfo info;
    result.overlap = eCollision::SphereTriangle(triangle.corners, result.edges, triangle.plane, Sphere(radius), frame,
        &result.depth, &result.normal, &info);
    info.GetSeperationAxis(&result.axis);
    return result;
}

TEST(eCollisionTrianglesTest, SphereOnTheFaceTouchesWithDepthZeroAgainstTheNormal)
{
    // The centre is exactly one radius above the face, 1 - 1 = 0, and touching counts as overlap.
    const SphereResult touching = SphereAgainst(Triangle(), 1.0f, AtPoint(1, 1, 1));
    ASSERT_TRUE(touching.overlap);
    EXPECT_NEAR(touching.depth, 0.0f, kTriangleTolerance);
    EXPECT_TRUE(Near(touching.normal, mVec3(0, 0, -1))) << "from the sphere toward the triangle";
    EXPECT_TRUE(Near(touching.edges[0], mVec3(-1, 0, 0))) << "corner 0 less corner 1";
    const float s = std::sqrt(0.5f);
    EXPECT_TRUE(Near(touching.edges[1], mVec3(s, -s, 0)));
    EXPECT_TRUE(Near(touching.edges[2], mVec3(0, 1, 0)));

    const SphereResult sunk = SphereAgainst(Triangle(), 1.0f, AtPoint(1, 1, 0.75f));
    ASSERT_TRUE(sunk.overlap);
    EXPECT_NEAR(sunk.depth, 0.25f, kTriangleTolerance);

    // The overlap here is 0.25, not less than the 0.1 passed in, so neither depth nor normal is
    // replaced.
    const SphereResult deeper = SphereAgainst(Triangle(), 1.0f, AtPoint(1, 1, 0.75f), 0.1f);
    ASSERT_TRUE(deeper.overlap);
    EXPECT_EQ(deeper.depth, 0.1f) << "a shallower overlap held on entry stays";
    EXPECT_TRUE(Near(deeper.normal, mVec3(9.0f)));
}

// Beside the triangle within reach of its plane: a corner axis or an edge axis separates,
// pointing from the centre toward the corner or square to the edge.
TEST(eCollisionTrianglesTest, SphereBesideTheTriangleIsSeparatedByCornerOrEdge)
{
    // The plane is only 0.2 away, so the face axis overlaps; corner 0 is about 1.43 away, beyond
    // the radius of 1.
    const SphereResult corner = SphereAgainst(Triangle(), 1.0f, AtPoint(-1, -1, 0.2f));
    EXPECT_FALSE(corner.overlap);
    mVec3 towardCorner(1, 1, -0.2f);
    towardCorner.Normalize();
    EXPECT_TRUE(Near(corner.axis, towardCorner));

    // Edge 0 is 1.5 away. No corner axis separates here: along the one toward corner 0, corner 1
    // projects to the other side of the centre.
    const SphereResult edge = SphereAgainst(Triangle(), 1.0f, AtPoint(2, -1.5f, 0.0f));
    EXPECT_FALSE(edge.overlap);
    EXPECT_TRUE(NearEitherWay(edge.axis, mVec3(0, 1, 0)));
    EXPECT_TRUE(Near(edge.edges[0], mVec3(-1, 0, 0))) << "edge 0's direction was reached";

    const SphereResult above = SphereAgainst(Triangle(), 1.0f, AtPoint(1, 1, 1.5f));
    EXPECT_FALSE(above.overlap);
    EXPECT_TRUE(NearEitherWay(above.axis, mVec3(0, 0, 1)));
    EXPECT_TRUE(Near(above.edges[0], mVec3(9.0f))) << "the face axis separates before any edge";
}

// A centre on an edge's line skips that edge's axis, at a corner that corner's axis; a
// degenerate triangle gives a zero edge direction.
TEST(eCollisionTrianglesTest, DegenerateAxesAreSkipped)
{
    // The centre lies in the plane, so the face axis gives the full radius as depth.
    const SphereResult onEdge = SphereAgainst(Triangle(), 1.0f, AtPoint(2, 0, 0));
    ASSERT_TRUE(onEdge.overlap);
    EXPECT_NEAR(onEdge.depth, 1.0f, kTriangleTolerance);
    // The vector from the centre to corner 0 is zero; normalising it unguarded could put a NaN
    // into the depth.
    const SphereResult atCorner = SphereAgainst(Triangle(), 0.5f, AtPoint(0, 0, 0));
    EXPECT_TRUE(atCorner.overlap);
    EXPECT_TRUE(std::isfinite(atCorner.depth));

    // Edge 0 now has no length, while the stored plane still faces +z.
    Triangle degenerate;
    degenerate.corners[1] = degenerate.corners[0];
    const SphereResult flat = SphereAgainst(degenerate, 0.5f, AtPoint(0, 1, 0.25f));
    // Zero rather than the preset 9 shows that the edge was reached and written.
    EXPECT_TRUE(Near(flat.edges[0], mVec3(0.0f)));
    EXPECT_TRUE(std::isfinite(flat.depth));
}

// For an overlap, normal is the contact normal; for a miss it is the separating axis, of either
// sign, and depth is not checked.
struct BoxCase {
    const char* name;
    mOCS frame;
    bool overlap;
    float depth;
    mVec3 normal;
};

TEST(eCollisionTrianglesTest, BoxAgainstTheTriangle)
{
    const float s = std::sqrt(0.5f);
    // Turned 45 degrees about x, the box reaches s (about 0.707) below its centre, so its lowest
    // edge lies at z = -0.1.
    const mOCS turned(mVec3(1, 1, s - 0.1f), mBasis(mVec3(1, 0, 0), mVec3(0, s, s), mVec3(0, -s, s)));
    // Beside the hypotenuse, the box's nearest side has x + y = 5 against the triangle's 4, though
    // their x, y and z ranges all overlap, so only the slanted edge's axis separates them.
    const BoxCase cases[] = {
        {"resting 0.1 deep on the face", AtPoint(1, 1, 0.4f), true, 0.1f, mVec3(0, 0, -1)},
        {"above the face", AtPoint(1, 1, 0.6f), false, 0, mVec3(0, 0, 1)},
        {"beside the hypotenuse", AtPoint(3, 3, 0), false, 0, mVec3(s, s, 0)},
        {"turned on its edge, 0.1 deep", turned, true, 0.1f, mVec3(0, 0, -1)},
    };
    const Box box(mVec3(0.5f, 0.5f, 0.5f));
    const Triangle triangle;
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        float boxMin[3];
        float boxMax[3];
        for (int row = 0; row < 3; ++row) {
            // BoxTriangle takes the box's extent along each of its own axes, measured from the
            // triangle's origin. For the resting box, row 2 gives 0.4 ± 0.5, that is -0.1 to 0.9.
            const float centre = c.frame.origin.Dot(c.frame.basis[row]);
            boxMin[row] = centre - box.GetHalfExtents()[row];
            boxMax[row] = centre + box.GetHalfExtents()[row];
        }
        mVec3 edges[3];
        float depth = FLT_MAX;
        mVec3 normal;
        eCollisionContactInfo info;
        ASSERT_EQ(eCollision::BoxTriangle(triangle.corners, edges, triangle.plane, box, c.frame, boxMin, boxMax, &depth,
            &normal, &info), c.overlap);
        if (c.overlap) {
            EXPECT_NEAR(depth, c.depth, 1e-4f);
            EXPECT_TRUE(Near(normal, c.normal, 1e-4f));
        } else {
            mVec3 axis;
            ASSERT_TRUE(info.GetSeperationAxis(&axis));
            EXPECT_TRUE(NearEitherWay(axis, c.normal, 1e-4f));
        }
    }
}

TEST(eCollisionTrianglesTest, CapsuleAgainstTheTriangle)
{
    const Capsule capsule(0.5f, 1.0f);
    const Triangle triangle;
    // Lying along x over the triangle, 0.2 into it; standing on it; parallel to edge 0 just
    // outside it (the edge's cross axis is skipped, another separates).
    const mOCS lying(mVec3(1.5f, 1, 0.3f), mBasis(mVec3(0, 0, -1), mVec3(0, 1, 0), mVec3(1, 0, 0)));
    // The lower end of the core segment is at 1.4 - 1 = 0.4, which leaves 0.5 - 0.4 = 0.1 of
    // depth.
    const mOCS standing = AtPoint(1, 1, 1.4f);
    // The core segment lies in the triangle's plane, 0.6 from edge 0 against a radius of 0.5.
    const mOCS besideEdge(mVec3(2, -0.6f, 0), mBasis(mVec3(0, 0, -1), mVec3(0, 1, 0), mVec3(1, 0, 0)));
    struct Case {
        const char* name;
        mOCS frame;
        bool overlap;
        float depth;
    };
    const Case cases[] = {{"lying", lying, true, 0.2f}, {"standing", standing, true, 0.1f},
        {"beside edge 0", besideEdge, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mVec3 ends[2];
        // The ends of the core segment, without the round caps; the 1.0 must match the capsule's
        // second size above.
        ends[0].AddScaled(c.frame.origin, c.frame.basis[2], 1.0f);
        ends[1].AddScaled(c.frame.origin, c.frame.basis[2], -1.0f);
        mVec3 edges[3];
        float depth = FLT_MAX;
        mVec3 normal;
        eCollisionContactInfo info;
        ASSERT_EQ(eCollision::CapsuleTriangle(triangle.corners, edges, triangle.plane, capsule, c.frame, ends, &depth,
            &normal, &info), c.overlap);
        if (c.overlap) {
            EXPECT_NEAR(depth, c.depth, 1e-4f);
            EXPECT_TRUE(Near(normal, mVec3(0, 0, -1), 1e-4f));
            EXPECT_TRUE(Near(edges[2], mVec3(0, 1, 0)));
        } else {
            mVec3 axis;
            ASSERT_TRUE(info.GetSeperationAxis(&axis));
            EXPECT_NEAR(std::fabs(axis.y), 1.0f, 1e-4f) << "square to edge 0";
        }
    }
}

// A separating axis after overlapping ones: the depth and normal were already lowered.
TEST(eCollisionTrianglesTest, SeparationAfterOverlapsKeepsTheLoweredDepth)
{
    // The face axis overlaps by 1 - 0.1 = 0.9 before corner 0, about 1.28 away, separates. A
    // lowered depth therefore means a contact only when the call returns true.
    const SphereResult result = SphereAgainst(Triangle(), 1.0f, AtPoint(-0.9f, -0.9f, 0.1f));
    EXPECT_FALSE(result.overlap);
    EXPECT_LT(result.depth, FLT_MAX) << "the face axis overlapped first";
}

} // namespace
