/*
 * Checks sphere collision against spheres, segments, capsules, boxes and triangles, with expected
 * values worked out by hand from simple geometry. Collide takes a sweep and reports the first
 * touch along it, or a start that already overlaps, which is marked embedded and has distance 0.
 * CalcEmbeddedContact takes no sweep and reports how deep two resting shapes overlap, so the same
 * distance field holds a travelled length in one and a depth in the other. In both, the normal
 * points from the other shape towards the sphere. Outside the degenerate test, each sweep starts
 * at the centre of the sphere that is moved.
 */
#include "mAlgebra/mBox.h"
#include "mAlgebra/mSphere.h"

#include "mSweepTestSupport.h"

#include <cmath>
#include <vector>

namespace {

// Spans (0,0,0) to (1,1,1), so a contact on one of its faces has a coordinate of exactly 0 or 1.
// The expected contacts in the box tests depend on these bounds.
const mBox kUnitBox(mVec3(0.0f), mVec3(1.0f));

// Normalizes a copy of the direction so that length is a true distance. With (-1,0,-1) and length
// 10 the sweep covers 10 units, not 14.1, and the tables can give directions in whole numbers.
mCollideInfo Along(const mVec3& start, const mVec3& direction, float length)
{
    mVec3 unit = direction;
    unit.Normalize();
    return mCollideInfo(start, unit, length);
}

} // namespace

TEST(mSphereSweepTest, SpheresMovingHeadOnTouchAtTheComputedTime)
{
    // The members after touches have defaults because a miss stops at that flag. Distance is how
    // far the moving centre travels, and position is where that centre ends up.
    struct Case {
        mVec3 other;
        float otherRadius;
        bool touches;
        float distance = 0.0f;
        mVec3 position = mVec3(0.0f);
        mVec3 normal = mVec3(0.0f);
        mVec3 contact = mVec3(0.0f);
    };
    // The moving sphere has radius 1 and travels 10 along x. Touching happens when the centres are
    // the sum of the radii apart: for the first row 5 - (1 + 1) = 3, with the contact one radius
    // further on at x = 4. The row at 12.5 would need 10.5, half a unit more than the sweep has.
    // In the grazing row the sideways offset of 2 equals the radii's sum, so the touch comes level
    // with the other centre, at x = 5.
    const std::vector<Case> cases = {
        { mVec3(5.0f, 0.0f, 0.0f), 1.0f, true, 3.0f, mVec3(3.0f, 0.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(4.0f, 0.0f, 0.0f) },
        // Grazing: the paths pass exactly at the sum of the radii.
        { mVec3(5.0f, 2.0f, 0.0f), 1.0f, true, 5.0f, mVec3(5.0f, 0.0f, 0.0f), mVec3(0.0f, -1.0f, 0.0f), mVec3(5.0f, 1.0f, 0.0f) },
        { mVec3(5.0f, 2.5f, 0.0f), 1.0f, false },
        { mVec3(12.5f, 0.0f, 0.0f), 1.0f, false },  // beyond the sweep
        { mVec3(-5.0f, 0.0f, 0.0f), 1.0f, false },  // behind
        // Radius 0 on the path: the moving sphere's own front touches it.
        { mVec3(5.0f, 0.0f, 0.0f), 0.0f, true, 4.0f, mVec3(4.0f, 0.0f, 0.0f), mVec3(-1.0f, 0.0f, 0.0f), mVec3(5.0f, 0.0f, 0.0f) },
    };
    const mSphere moving(mVec3(0.0f), 1.0f);
    const mCollideInfo sweep(mVec3(0.0f), mVec3(10.0f, 0.0f, 0.0f));
    for (const Case& c : cases) {
        mCollideHit hit;
        // A wrong verdict ends the test here, since the fields checked below mean something only
        // after a touch. The streamed centre tells which row failed.
        ASSERT_EQ(moving.Collide(sweep, mSphere(c.other, c.otherRadius), &hit), c.touches) << c.other.x << ", " << c.other.y;
        if (c.touches) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
            EXPECT_TRUE(Near(hit.position, c.position, 1e-3f));
            EXPECT_TRUE(Near(hit.normal, c.normal, 1e-3f));
            EXPECT_TRUE(Near(hit.contact, c.contact, 1e-3f));
            EXPECT_FALSE(hit.embedded);
        }
    }
}

// The centres are 1.5 apart and the radii add up to 2, so the spheres overlap before any motion.
// Such a start counts as a hit only if the sweep brings the centres closer; otherwise a sphere
// could not move out of an overlap.
TEST(mSphereSweepTest, OverlappingSpheresAreEmbeddedOnlyWhileApproaching)
{
    const mSphere moving(mVec3(0.0f), 1.0f);
    const mSphere other(mVec3(1.5f, 0.0f, 0.0f), 1.0f);
    mCollideHit hit;
    ASSERT_TRUE(moving.Collide(mCollideInfo(mVec3(0.0f), mVec3(5.0f, 0.0f, 0.0f)), other, &hit));
    EXPECT_TRUE(hit.embedded);
    // Nothing is travelled, so position stays at the start. The contact at x = 0.5 lies on the
    // other sphere's surface, 1.5 - 1, and not on the moving one's.
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_EQ(hit.position, mVec3(0.0f));
    EXPECT_TRUE(Near(hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(hit.contact, mVec3(0.5f, 0.0f, 0.0f), 1e-6f));

    EXPECT_FALSE(moving.Collide(mCollideInfo(mVec3(0.0f), mVec3(-5.0f, 0.0f, 0.0f)), other, &hit)) << "moving away";
    EXPECT_FALSE(moving.Collide(mCollideInfo(mVec3(0.0f), mVec3(0.0f)), other, &hit)) << "not moving";
    // With both centres at the origin there is no direction from one to the other, so no motion
    // counts as an approach, although the overlap is complete.
    EXPECT_FALSE(moving.Collide(mCollideInfo(mVec3(0.0f), mVec3(5.0f, 0.0f, 0.0f)), mSphere(mVec3(0.0f), 1.0f), &hit))
        << "coincident centres do not approach";
}

TEST(mSphereSweepTest, SegmentIsTouchedAcrossItsLength)
{
    const mSphere moving(mVec3(0.0f), 1.0f);
    const mCollideInfo sweep(mVec3(0.0f), mVec3(10.0f, 0.0f, 0.0f));
    mCollideHit hit;
    ASSERT_TRUE(moving.Collide(sweep, mVec3(5.0f, -3.0f, 0.5f), mVec3(5.0f, 3.0f, 0.5f), &hit));
    // The segment runs along y and passes the path at a height of 0.5 in z. The centre must come
    // within 1 of it, which leaves sqrt(1 - 0.25) = sqrt(0.75), about 0.866, along x, so the touch
    // comes at about 4.134.
    const float x = 5.0f - std::sqrt(0.75f);
    EXPECT_NEAR(hit.distance, x, 1e-4f);
    EXPECT_TRUE(Near(hit.position, mVec3(x, 0.0f, 0.0f), 1e-4f));
    EXPECT_TRUE(Near(hit.contact, mVec3(5.0f, 0.0f, 0.5f), 1e-4f));
    // Position minus contact is already of unit length here, since 0.75 + 0.25 = 1, so the
    // expected normal needs no division.
    EXPECT_TRUE(Near(hit.normal, mVec3(x - 5.0f, 0.0f, -0.5f), 1e-4f));
    EXPECT_FALSE(hit.embedded);

    struct Case {
        mVec3 a, b;
    };
    // This overload reports touches between the ends of the segment, not on the end points. The
    // zero-length row lies right on the path and the parallel row passes only 0.5 away from it,
    // well within the radius, yet both must be misses. Code that needs the ends has to test them
    // separately.
    const std::vector<Case> misses = {
        { mVec3(5.0f, 0.0f, 0.0f), mVec3(5.0f, 0.0f, 0.0f) },     // zero length
        { mVec3(2.0f, 0.5f, 0.0f), mVec3(8.0f, 0.5f, 0.0f) },     // along the motion
        { mVec3(5.0f, 2.0f, 0.0f), mVec3(5.0f, 6.0f, 0.0f) },     // its line is touched beyond its end
        { mVec3(15.0f, -3.0f, 0.0f), mVec3(15.0f, 3.0f, 0.0f) },  // beyond the sweep
    };
    for (const Case& c : misses) {
        EXPECT_FALSE(moving.Collide(sweep, c.a, c.b, &hit)) << c.a.x << " " << c.a.y;
    }
}

TEST(mSphereSweepTest, CapsuleThroughTheGrownCapsule)
{
    // The sweep is equal to moving a point against a capsule whose radius is grown by the
    // sphere's, 0.5 + 1 = 1.5. The axis is at x = 5, so the centre stops at 3.5, and the contact
    // on the real capsule is at 5 - 0.5 = 4.5.
    const mCapsule capsule(mVec3(5.0f, 0.0f, -1.0f), mVec3(5.0f, 0.0f, 1.0f), 0.5f);
    mCollideHit hit;
    ASSERT_TRUE(mSphere(mVec3(0.0f), 1.0f).Collide(mCollideInfo(mVec3(0.0f), mVec3(10.0f, 0.0f, 0.0f)), capsule, &hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    EXPECT_TRUE(Near(hit.position, mVec3(3.5f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(hit.contact, mVec3(4.5f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_FALSE(hit.embedded);

    // Within the grown capsule only: embedded, contact on the moving sphere's surface.
    const mVec3 start(4.0f, 0.0f, 0.0f);
    // The start is 1 from the axis, between the capsule's own radius of 0.5 and the grown 1.5. The
    // motion runs along y, at right angles to the normal, and still gives an embedded hit. The
    // contact is one sphere radius from the centre towards the axis, 4 + 1 = 5, which here falls
    // on the axis itself.
    ASSERT_TRUE(mSphere(start, 1.0f).Collide(mCollideInfo(start, mVec3(0.0f, 5.0f, 0.0f)), capsule, &hit));
    EXPECT_TRUE(hit.embedded);
    EXPECT_EQ(hit.distance, 0.0f);
    EXPECT_TRUE(Near(hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(hit.contact, mVec3(5.0f, 0.0f, 0.0f), 1e-6f));

    // Only 0.2 from the axis, so the centre is inside the 0.5 radius of the capsule proper. That
    // case reports no hit at all, not an embedded one.
    const mVec3 deep(5.2f, 0.0f, 0.0f);
    EXPECT_FALSE(mSphere(deep, 1.0f).Collide(mCollideInfo(deep, mVec3(0.0f, 5.0f, 0.0f)), capsule, &hit))
        << "a start within the capsule itself";
}

TEST(mSphereSweepTest, BoxFacesEdgesAndCorners)
{
    struct Case {
        const char* what;
        mVec3 centre;
        mCollideInfo sweep;
        bool touches;
        bool embedded = false;
        float distance = 0.0f;
        mVec3 contact = mVec3(0.0f);
        mVec3 normal = mVec3(0.0f);
    };
    // The path runs diagonally in x and z towards the edge through (1, 0.5, 1). At the touch the
    // centre is 1 away along the diagonal, which is sqrt(0.5) on each axis. Each axis therefore
    // covers 2 - 0.707 = 1.293, and the factor sqrt(2) turns that into a path length of about
    // 1.828.
    const float edgeDistance = (2.0f - std::sqrt(0.5f)) * std::sqrt(2.0f);
    // One component of the unit vector along (1,1,1). The corner row starts at (-3,-3,-3),
    // sqrt(27) or about 5.196 from the corner, and stops one radius earlier, at about 4.196.
    const float corner = 1.0f / std::sqrt(3.0f);
    // Rows that hit a face measure from the centre to the face less the radius: from above, 4 - 1
    // - 1 = 2. The embedded row starts 0.5 from the face x = 0 and slides along y, so motion
    // parallel to the face still counts. The passing row is 2 above the box's top in y, and the
    // short one has 3.5 of the 4 units it needs.
    const std::vector<Case> cases = {
        { "face on", mVec3(-5.0f, 0.5f, 0.5f), mCollideInfo(mVec3(-5.0f, 0.5f, 0.5f), mVec3(5.0f, 0.5f, 0.5f)), true, false,
          4.0f, mVec3(0.0f, 0.5f, 0.5f), mVec3(-1.0f, 0.0f, 0.0f) },
        { "from above", mVec3(0.25f, 0.75f, 4.0f), Along(mVec3(0.25f, 0.75f, 4.0f), mVec3(0.0f, 0.0f, -1.0f), 5.0f), true,
          false, 2.0f, mVec3(0.25f, 0.75f, 1.0f), mVec3(0.0f, 0.0f, 1.0f) },
        { "half a unit outside a face", mVec3(-0.5f, 0.5f, 0.5f), Along(mVec3(-0.5f, 0.5f, 0.5f), mVec3(0.0f, 1.0f, 0.0f), 3.0f),
          true, true, 0.0f, mVec3(0.0f, 0.5f, 0.5f), mVec3(-1.0f, 0.0f, 0.0f) },
        { "edge", mVec3(3.0f, 0.5f, 3.0f), Along(mVec3(3.0f, 0.5f, 3.0f), mVec3(-1.0f, 0.0f, -1.0f), 10.0f), true, false,
          edgeDistance, mVec3(1.0f, 0.5f, 1.0f), mVec3(std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)) },
        { "corner", mVec3(-3.0f), Along(mVec3(-3.0f), mVec3(1.0f), 10.0f), true, false, std::sqrt(27.0f) - 1.0f, mVec3(0.0f),
          mVec3(-corner, -corner, -corner) },
        { "passing by", mVec3(-5.0f, 3.0f, 0.5f), Along(mVec3(-5.0f, 3.0f, 0.5f), mVec3(1.0f, 0.0f, 0.0f), 10.0f), false },
        { "too short", mVec3(-5.0f, 0.5f, 0.5f), Along(mVec3(-5.0f, 0.5f, 0.5f), mVec3(1.0f, 0.0f, 0.0f), 3.5f), false },
        { "not moving", mVec3(-5.0f, 0.5f, 0.5f), mCollideInfo(mVec3(-5.0f, 0.5f, 0.5f), mVec3(-5.0f, 0.5f, 0.5f)), false },
    };
    for (const Case& c : cases) {
        mCollideHit hit;
        ASSERT_EQ(mSphere(c.centre, 1.0f).Collide(c.sweep, kUnitBox, &hit), c.touches) << c.what;
        if (!c.touches) {
            continue;
        }
        EXPECT_EQ(hit.embedded, c.embedded) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_TRUE(Near(hit.contact, c.contact, 1e-4f)) << c.what;
        EXPECT_TRUE(Near(hit.normal, c.normal, 1e-4f)) << c.what;
        mVec3 expectedPosition;
        // The centre moved by the expected distance along the unit direction. For an embedded row
        // the distance is 0, so this is the start itself.
        expectedPosition.AddScaled(c.centre, c.sweep.direction, c.distance);
        EXPECT_TRUE(Near(hit.position, expectedPosition, 1e-4f)) << c.what;
    }
}

TEST(mSphereSweepTest, TriangleFaceEdgesAndVertices)
{
    using Pos = mTriangle::mTriColPos;
    // Where names the feature that must be reported as touched: the face, an edge or a vertex.
    // Flags says which edges and vertices of the triangle may be reported at all.
    struct Case {
        const char* what;
        uint32_t flags;
        mVec3 centre;
        mVec3 direction;
        float length;
        bool touches;
        Pos where = mTriangle::mTriColPos_None;
        bool embedded = false;
        float distance = 0.0f;
        mVec3 contact = mVec3(0.0f);
    };
    const float toV2 = 1.0f / std::sqrt(3.0f);
    // The start lies 5 units back from V2 at (0,4,0) against the unit direction of (1,-1,-1), so a
    // sphere of radius 1 touches the vertex after exactly 4.
    const mVec3 vertexStart(-5.0f * toV2, 4.0f + 5.0f * toV2, 5.0f * toV2);
    // The same reckoning as for the box edge, from 3 units away on each of two axes: (3 - 0.707) *
    // 1.414, about 3.243.
    const float edgeDistance = (3.0f - std::sqrt(0.5f)) * std::sqrt(2.0f);
    // The triangle lies in the plane z = 0 and is hit from above only. Flags matter when the
    // nearest point is on an edge or vertex from outside: at (2,-0.5,0.5) the rim is about 0.707
    // away, within the radius, yet without the Edge01 flag there is no hit. Straight above the rim
    // or a vertex the contact counts as the face, whatever the flags. A centre exactly one radius
    // above is already embedded with distance 0. The nearly parallel row sinks 0.0005 over its
    // sweep but would need 0.5.
    const std::vector<Case> cases = {
        { "face", 0u, mVec3(1.0f, 1.0f, 5.0f), mVec3(0.0f, 0.0f, -1.0f), 10.0f, true, mTriangle::mTriColPos_Face, false, 4.0f,
          mVec3(1.0f, 1.0f, 0.0f) },
        { "face out of reach", 0u, mVec3(1.0f, 1.0f, 5.0f), mVec3(0.0f, 0.0f, -1.0f), 3.9f, false },
        { "far beyond the sweep", 0u, mVec3(1.0f, 1.0f, 20.0f), mVec3(0.0f, 0.0f, -1.0f), 10.0f, false },
        { "behind", 0u, mVec3(1.0f, 1.0f, -2.0f), mVec3(0.0f, 0.0f, -1.0f), 10.0f, false },
        { "moving away", 0u, mVec3(1.0f, 1.0f, 2.0f), mVec3(0.0f, 0.0f, 1.0f), 10.0f, false },
        { "nearly parallel", 0u, mVec3(1.0f, 1.0f, 1.5f), mVec3(1.0f, 0.0f, -0.00005f), 10.0f, false },
        { "embedded in the face", 0u, mVec3(1.0f, 1.0f, 0.5f), mVec3(0.0f, 0.0f, -1.0f), 1.0f, true, mTriangle::mTriColPos_Face,
          true, 0.0f, mVec3(1.0f, 1.0f, 0.0f) },
        { "embedded at a disabled edge", 0u, mVec3(2.0f, -0.5f, 0.5f), mVec3(0.0f, 0.0f, -1.0f), 1.0f, false },
        { "resting on the rim over a disabled edge", 0u, mVec3(2.0f, 0.0f, 1.0f), mVec3(0.0f, 0.0f, -1.0f), 1.0f, true,
          mTriangle::mTriColPos_Face, true, 0.0f, mVec3(2.0f, 0.0f, 0.0f) },
        { "resting on a disabled vertex", 0u, mVec3(0.0f, 4.0f, 1.0f), mVec3(0.0f, 0.0f, -1.0f), 1.0f, true,
          mTriangle::mTriColPos_Face, true, 0.0f, mVec3(0.0f, 4.0f, 0.0f) },
        { "embedded at an enabled edge", mTriangle::mTriFlag_Edge01, mVec3(2.0f, -0.5f, 0.5f), mVec3(0.0f, 0.0f, -1.0f), 1.0f,
          true, mTriangle::mTriColPos_Edge01, true, 0.0f, mVec3(2.0f, 0.0f, 0.0f) },
        { "edge", mTriangle::mTriFlag_Edge01, mVec3(2.0f, -3.0f, 3.0f), mVec3(0.0f, 1.0f, -1.0f), 10.0f, true,
          mTriangle::mTriColPos_Edge01, false, edgeDistance, mVec3(2.0f, 0.0f, 0.0f) },
        { "disabled edge", mTriangle::mTriFlag_Edge12, mVec3(2.0f, -3.0f, 3.0f), mVec3(0.0f, 1.0f, -1.0f), 10.0f, false },
        { "vertex V2 only", mTriangle::mTriFlag_Vertex2, vertexStart, mVec3(1.0f, -1.0f, -1.0f), 10.0f, true,
          mTriangle::mTriColPos_Vertex2, false, 4.0f, mVec3(0.0f, 4.0f, 0.0f) },
        { "vertex V2 with everything enabled", mTriangle::mTriFlag_All, vertexStart, mVec3(1.0f, -1.0f, -1.0f), 10.0f, true,
          mTriangle::mTriColPos_Vertex2, false, 4.0f, mVec3(0.0f, 4.0f, 0.0f) },
        { "vertex V2 disabled", 0u, vertexStart, mVec3(1.0f, -1.0f, -1.0f), 10.0f, false },
    };
    for (const Case& c : cases) {
        const mTriangle tri = FloorTriangle(c.flags);
        const mCollideInfo sweep = Along(c.centre, c.direction, c.length);
        mCollideHit hit;
        Pos where = mTriangle::mTriColPos_None;
        // Both outputs are set up afresh for each row, so a feature or hit from an earlier row
        // cannot pass for this one's.
        ASSERT_EQ(mSphere(c.centre, 1.0f).Collide(sweep, tri, &hit, &where), c.touches) << c.what;
        if (!c.touches) {
            continue;
        }
        EXPECT_EQ(where, c.where) << c.what;
        EXPECT_EQ(hit.embedded, c.embedded) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_TRUE(Near(hit.contact, c.contact, 1e-4f)) << c.what;
        mVec3 expectedPosition;
        expectedPosition.AddScaled(c.centre, sweep.direction, c.distance);
        EXPECT_TRUE(Near(hit.position, expectedPosition, 1e-4f)) << c.what;
        // Derived from the reported position and contact, which were checked just above. It holds
        // for face, edge and vertex alike: at the embedded edge, (2,-0.5,0.5) minus (2,0,0) gives
        // (0,-0.707,0.707).
        mVec3 expectedNormal;
        expectedNormal.Sub(hit.position, hit.contact);
        expectedNormal.Normalize();
        EXPECT_TRUE(Near(hit.normal, expectedNormal, 1e-4f)) << c.what;
    }
}

TEST(mSphereSweepTest, EmbeddedContacts)
{
    const mSphere unit(mVec3(0.0f), 1.0f);
    mCollideHit hit;
    // Depth is the sum of the radii less the distance of the centres: 1 + 1 - 1.5 = 0.5. At a
    // distance of 2 the depth would be 0, and that is reported as no contact.
    ASSERT_TRUE(unit.CalcEmbeddedContact(mSphere(mVec3(1.5f, 0.0f, 0.0f), 1.0f), &hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-6f);
    EXPECT_TRUE(hit.embedded);
    EXPECT_TRUE(Near(hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(hit.contact, mVec3(0.5f, 0.0f, 0.0f), 1e-6f));
    EXPECT_FALSE(unit.CalcEmbeddedContact(mSphere(mVec3(2.0f, 0.0f, 0.0f), 1.0f), &hit)) << "touching is not overlapping";
    ASSERT_TRUE(unit.CalcEmbeddedContact(mSphere(mVec3(0.0f), 1.0f), &hit));
    EXPECT_EQ(hit.normal, mVec3(0.0f)) << "coincident centres give no direction";
    // The depth is still defined without a direction: the full sum of the radii, 1 + 1 - 0. A
    // caller that pushes along the normal must expect the zero vector here.
    EXPECT_EQ(hit.distance, 2.0f);

    const mSphere beside(mVec3(-0.5f, 0.5f, 0.5f), 1.0f);
    // The nearest point of the box is (0,0.5,0.5), half a unit from the centre, which leaves a
    // depth of 1 - 0.5. A centre inside the box has no such outside point, and gives no contact.
    ASSERT_TRUE(beside.CalcEmbeddedContact(kUnitBox, &hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-6f);
    EXPECT_TRUE(Near(hit.contact, mVec3(0.0f, 0.5f, 0.5f), 1e-6f));
    EXPECT_TRUE(Near(hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_FALSE(mSphere(mVec3(0.5f), 0.2f).CalcEmbeddedContact(kUnitBox, &hit)) << "a centre inside the box";
    EXPECT_FALSE(mSphere(mVec3(3.0f), 1.0f).CalcEmbeddedContact(kUnitBox, &hit));

    const mCapsule capsule(mVec3(0.0f, 0.0f, -1.0f), mVec3(0.0f, 0.0f, 1.0f), 0.5f);
    // The axis is 1 away, so the depth is 1 + 0.5 - 1 = 0.5. The last capsule check is 2 from the
    // axis end at z = 1, more than the 1.5 the radii reach.
    ASSERT_TRUE(mSphere(mVec3(1.0f, 0.0f, 0.0f), 1.0f).CalcEmbeddedContact(capsule, &hit));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-6f);
    EXPECT_TRUE(Near(hit.normal, mVec3(1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(hit.contact, mVec3(0.0f), 1e-6f)) << "on this sphere's surface";
    EXPECT_FALSE(mSphere(mVec3(0.0f, 0.0f, 3.0f), 1.0f).CalcEmbeddedContact(capsule, &hit));

    mTriangle::mTriColPos where;
    ASSERT_TRUE(mSphere(mVec3(1.0f, 1.0f, 0.5f), 1.0f).CalcEmbeddedContact(FloorTriangle(0u), &hit, &where));
    EXPECT_EQ(where, mTriangle::mTriColPos_Face);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-6f);
    EXPECT_TRUE(Near(hit.normal, mVec3(0.0f, 0.0f, 1.0f), 1e-6f));
    EXPECT_FALSE(mSphere(mVec3(1.0f, 1.0f, -0.5f), 1.0f).CalcEmbeddedContact(FloorTriangle(0u), &hit, &where)) << "behind";
    // Exactly one radius above the face is no contact here, while Collide treats the same height
    // as embedded. The two differ on purpose of the test rows, so keep both when changing either
    // comparison.
    EXPECT_FALSE(mSphere(mVec3(1.0f, 1.0f, 1.0f), 1.0f).CalcEmbeddedContact(FloorTriangle(0u), &hit, &where));
    EXPECT_FALSE(mSphere(mVec3(2.0f, -0.5f, 0.5f), 1.0f).CalcEmbeddedContact(FloorTriangle(0u), &hit, &where))
        << "the nearest feature is a disabled edge";
    ASSERT_TRUE(mSphere(mVec3(0.0f, 4.0f, 0.5f), 1.0f).CalcEmbeddedContact(FloorTriangle(0u), &hit, &where))
        << "over a disabled vertex, on the triangle itself";
    EXPECT_EQ(where, mTriangle::mTriColPos_Face);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-6f);
}

// Zero sweeps, zero radii, coincident centres, zero-length capsules and degenerate
// triangles: each test either reports nothing or a finite contact.
TEST(mSphereSweepTest, DegenerateInputsNeverGiveNaN)
{
    // The third sphere is centred at (0.5,0.5,0.5) while the sweeps below start at the origin, so
    // centre and sweep start differ for it.
    const std::vector<mSphere> spheres = { mSphere(mVec3(0.0f), 1.0f), mSphere(mVec3(0.0f), 0.0f),
                                           mSphere(mVec3(0.5f), 1.0f) };
    const std::vector<mCollideInfo> sweeps = {
        mCollideInfo(mVec3(0.0f), mVec3(0.0f)),
        mCollideInfo(mVec3(0.0f), mVec3(10.0f, 0.0f, 0.0f)),
        mCollideInfo(mVec3(0.0f), mVec3(0.0f, 0.0f, -10.0f)),
    };
    const std::vector<mSphere> otherSpheres = { mSphere(mVec3(0.0f), 1.0f), mSphere(mVec3(0.0f), 0.0f),
                                                mSphere(mVec3(3.0f, 0.0f, 0.0f), 0.0f) };
    // Two capsules have no length and the third has no radius. Their end points also serve as
    // plain segments in the loop, so zero-length segments are covered as well.
    const std::vector<mCapsule> capsules = { mCapsule(mVec3(0.0f), mVec3(0.0f), 1.0f),
                                             mCapsule(mVec3(3.0f, 0.0f, 0.0f), mVec3(3.0f, 0.0f, 0.0f), 0.5f),
                                             mCapsule(mVec3(0.0f), mVec3(0.0f, 0.0f, 1.0f), 0.0f) };
    // A box shrunk to a point, an ordinary one around the origin, and one with no thickness in x.
    const std::vector<mBox> boxes = { mBox(mVec3(0.0f), mVec3(0.0f)), mBox(mVec3(-1.0f), mVec3(1.0f)),
                                      mBox(mVec3(2.0f, -1.0f, -1.0f), mVec3(2.0f, 1.0f, 1.0f)) };
    // All three corners in one point, three corners on one line, and an ordinary triangle below
    // the origin. The first two have no area, so a normal worked out from their edges has zero
    // length and cannot be normalized by plain division.
    const std::vector<mTriangle> triangles = {
        MakeTriangle(mVec3(0.0f), mVec3(0.0f), mVec3(0.0f), mTriangle::mTriFlag_All),
        MakeTriangle(mVec3(-1.0f, 0.0f, -1.0f), mVec3(1.0f, 0.0f, -1.0f), mVec3(3.0f, 0.0f, -1.0f), mTriangle::mTriFlag_All),
        MakeTriangle(mVec3(-1.0f, -1.0f, -2.0f), mVec3(1.0f, -1.0f, -2.0f), mVec3(0.0f, 1.0f, -2.0f), mTriangle::mTriFlag_All),
    };
    int contacts = 0;
    // The hit is taken by reference, so its fields are read only after Collide or
    // CalcEmbeddedContact, called in the same argument list, has filled them. A zero normal is
    // allowed because coincident centres give one.
    const auto check = [&contacts](bool touched, const mCollideHit& hit) {
        if (touched) {
            ++contacts;
            EXPECT_TRUE(IsFinite(hit));
            EXPECT_TRUE(HasUnitOrZeroNormal(hit));
        }
    };
    for (const mSphere& sphere : spheres) {
        for (const mCollideInfo& sweep : sweeps) {
            for (const mSphere& other : otherSpheres) {
                mCollideHit hit;
                check(sphere.Collide(sweep, other, &hit), hit);
                check(sphere.CalcEmbeddedContact(other, &hit), hit);
            }
            for (const mCapsule& capsule : capsules) {
                mCollideHit hit;
                check(sphere.Collide(sweep, capsule, &hit), hit);
                check(sphere.CalcEmbeddedContact(capsule, &hit), hit);
                check(sphere.Collide(sweep, capsule.a, capsule.b, &hit), hit);
            }
            for (const mBox& box : boxes) {
                mCollideHit hit;
                check(sphere.Collide(sweep, box, &hit), hit);
                check(sphere.CalcEmbeddedContact(box, &hit), hit);
            }
            for (const mTriangle& tri : triangles) {
                mCollideHit hit;
                mTriangle::mTriColPos where;
                check(sphere.Collide(sweep, tri, &hit, &where), hit);
                check(sphere.CalcEmbeddedContact(tri, &hit, &where), hit);
            }
        }
    }
    // Guards against passing for the wrong reason: if every call reported nothing, no hit would
    // ever be checked. The embedded tests do not depend on the sweep, so each of their contacts is
    // counted once per sweep.
    EXPECT_GT(contacts, 20);
}
