/*
 * Sweeps a capsule against spheres, segments, capsules, triangles and boxes, and tests overlap
 * without motion through CalcEmbeddedContact. Collide reports the distance travelled to first
 * touch, where endpoint a then is, a normal pointing back toward the moving capsule and a contact
 * point. A start already in reach is embedded at distance 0, whereas CalcEmbeddedContact gives the
 * depth of overlap as distance. Triangles also report which feature was met, and their edges and
 * vertices take part only when flagged. The last test runs degenerate shapes through the same
 * calls and asks only for finite results.
 */
#include "mAlgebra/mBox.h"
#include "mAlgebra/mSphere.h"

#include "mSweepTestSupport.h"

#include <cmath>
#include <vector>

namespace {

// Upright, radius 0.5, from z = 0 to z = 2, swept 10 along +x.
class mCapsuleSweepTest : public ::testing::Test {
protected:
    const mCapsule m_capsule { mVec3(0.0f), mVec3(0.0f, 0.0f, 2.0f), 0.5f };
    // Sweeps start at the capsule's endpoint a, since position in a hit is that endpoint's place
    // at contact.
    const mCollideInfo m_sweep { mVec3(0.0f), mVec3(10.0f, 0.0f, 0.0f) };
    mCollideHit m_hit;
};

} // namespace

TEST_F(mCapsuleSweepTest, SphereOnThePath)
{
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mSphere(mVec3(5.0f, 0.0f, 1.0f), 0.5f), &m_hit));
    EXPECT_NEAR(m_hit.distance, 4.0f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.position, mVec3(4.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.contact, mVec3(4.5f, 0.0f, 1.0f), 1e-5f)) << "on the capsule at the contact";
    EXPECT_FALSE(m_hit.embedded);

    // Above the top: the end sphere at B meets it.
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mSphere(mVec3(5.0f, 0.0f, 2.6f), 0.5f), &m_hit));
    // The centre is 0.6 above B, which leaves sqrt(1 - 0.36) = 0.8 along the path: 5 - 0.8 = 4.2.
    EXPECT_NEAR(m_hit.distance, 5.0f - std::sqrt(1.0f - 0.36f), 1e-4f);

    // The axis and the centre are 0.8 apart at the start, less than the combined radius 1, so the
    // hit is reported without moving.
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mSphere(mVec3(0.8f, 0.0f, 1.0f), 0.5f), &m_hit));
    EXPECT_TRUE(m_hit.embedded);
    EXPECT_EQ(m_hit.distance, 0.0f);
    EXPECT_EQ(m_hit.position, m_capsule.a);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(m_hit.contact, mVec3(0.5f, 0.0f, 1.0f), 1e-6f)) << "on the capsule's surface";

    EXPECT_FALSE(m_capsule.Collide(m_sweep, mSphere(mVec3(5.0f, 1.5f, 1.0f), 0.5f), &m_hit)) << "passing by";
    EXPECT_FALSE(m_capsule.Collide(m_sweep, mSphere(mVec3(-5.0f, 0.0f, 1.0f), 0.5f), &m_hit)) << "behind";
}

TEST_F(mCapsuleSweepTest, SegmentAcrossTheSideOrOnlyInReachOfAnEnd)
{
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mVec3(5.0f, 0.0f, -1.0f), mVec3(5.0f, 0.0f, 3.0f), &m_hit));
    EXPECT_NEAR(m_hit.distance, 4.5f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.position, mVec3(4.5f, 0.0f, 0.0f), 1e-5f));
    EXPECT_NEAR(m_hit.contact.x, 5.0f, 1e-5f) << "on the segment, level with the axis";
    // The segment is parallel to the axis, so the heights both share are equally good contacts;
    // only the range is checked.
    EXPECT_GE(m_hit.contact.z, 0.0f);
    EXPECT_LE(m_hit.contact.z, 2.0f);
    EXPECT_FALSE(m_hit.embedded);

    // Just below A: only the bottom hemisphere reaches it.
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mVec3(5.0f, -3.0f, -0.3f), mVec3(5.0f, 3.0f, -0.3f), &m_hit));
    // A segment has no radius, so only 0.5 counts: with 0.3 of height difference, sqrt(0.25 -
    // 0.09) = 0.4 remains and 5 - 0.4 = 4.6.
    EXPECT_NEAR(m_hit.distance, 4.6f, 1e-4f);
    EXPECT_TRUE(Near(m_hit.position, mVec3(4.6f, 0.0f, 0.0f), 1e-4f));
    EXPECT_TRUE(Near(m_hit.contact, mVec3(5.0f, 0.0f, -0.3f), 1e-4f));
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-0.8f, 0.0f, 0.6f), 1e-4f));

    // Just above B: the end sphere at B, reported at A.
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mVec3(5.0f, -3.0f, 2.3f), mVec3(5.0f, 3.0f, 2.3f), &m_hit));
    EXPECT_NEAR(m_hit.distance, 4.6f, 1e-4f);
    // B is what touches, at (4.6, 0, 2), yet position still follows a, so z is 0.
    EXPECT_TRUE(Near(m_hit.position, mVec3(4.6f, 0.0f, 0.0f), 1e-4f));

    EXPECT_FALSE(m_capsule.Collide(m_sweep, mVec3(5.0f, -3.0f, 2.6f), mVec3(5.0f, 3.0f, 2.6f), &m_hit)) << "above";
    EXPECT_FALSE(m_capsule.Collide(m_sweep, mVec3(5.0f, 1.0f, 1.0f), mVec3(5.0f, 1.0f, 1.0f), &m_hit)) << "zero length";
    EXPECT_FALSE(m_capsule.Collide(m_sweep, mVec3(5.0f, 2.0f, -1.0f), mVec3(5.0f, 2.0f, 3.0f), &m_hit)) << "aside";
}

TEST_F(mCapsuleSweepTest, CapsulesMovingHeadOn)
{
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mCapsule(mVec3(5.0f, 0.0f, 0.0f), mVec3(5.0f, 0.0f, 2.0f), 0.5f), &m_hit));
    EXPECT_NEAR(m_hit.distance, 4.0f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.position, mVec3(4.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_NEAR(m_hit.contact.x, 4.5f, 1e-5f) << "on the other capsule's surface";
    EXPECT_FALSE(m_hit.embedded);

    // Crossing: a horizontal capsule across the path at mid height.
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mCapsule(mVec3(5.0f, -2.0f, 1.0f), mVec3(5.0f, 2.0f, 1.0f), 0.5f), &m_hit));
    EXPECT_NEAR(m_hit.distance, 4.0f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.contact, mVec3(4.5f, 0.0f, 1.0f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));

    // Lying along the path, a little aside: its axis runs along the motion and is met by
    // neither the tube's side nor the end spheres; its near end is.
    ASSERT_TRUE(m_capsule.Collide(m_sweep, mCapsule(mVec3(5.0f, 0.3f, 1.0f), mVec3(7.0f, 0.3f, 1.0f), 0.5f), &m_hit));
    // The near end is 0.3 aside, and the combined radius 1 leaves sqrt(0.91) = 0.954 along x. The
    // normal runs from that end to the moving axis, and the contact lies half a unit along it: y =
    // 0.3 - 0.15 = 0.15.
    const float across = std::sqrt(1.0f - 0.09f);
    EXPECT_NEAR(m_hit.distance, 5.0f - across, 1e-5f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-across, -0.3f, 0.0f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.contact, mVec3(5.0f - 0.5f * across, 0.15f, 1.0f), 1e-5f)) << "on the other capsule's end";

    EXPECT_FALSE(m_capsule.Collide(m_sweep, mCapsule(mVec3(5.0f, 1.2f, 0.0f), mVec3(5.0f, 1.2f, 2.0f), 0.5f), &m_hit));
    // Touching would need 11.5 - 1 = 10.5 of travel, beyond the sweep's length of 10.
    EXPECT_FALSE(m_capsule.Collide(m_sweep, mCapsule(mVec3(11.5f, 0.0f, 0.0f), mVec3(11.5f, 0.0f, 2.0f), 0.5f), &m_hit));
}

TEST_F(mCapsuleSweepTest, CapsulesAlreadyInReachAreEmbedded)
{
    const mCapsule near(mVec3(0.8f, 0.0f, 0.0f), mVec3(0.8f, 0.0f, 2.0f), 0.5f);
    ASSERT_TRUE(m_capsule.Collide(m_sweep, near, &m_hit));
    EXPECT_TRUE(m_hit.embedded);
    EXPECT_EQ(m_hit.distance, 0.0f);
    EXPECT_EQ(m_hit.position, m_capsule.a);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    // Against a sphere the embedded contact lies on the moving capsule (x = 0.5); against a
    // capsule it lies on the other one: 0.8 - 0.5 = 0.3.
    EXPECT_NEAR(m_hit.contact.x, 0.3f, 1e-6f) << "on the other capsule's surface";

    ASSERT_TRUE(m_capsule.CalcEmbeddedContact(near, &m_hit));
    // Here distance is the depth of overlap, 1 - 0.8 = 0.2, not the 0 that Collide reports for the
    // same pair.
    EXPECT_NEAR(m_hit.distance, 0.2f, 1e-6f);
    EXPECT_TRUE(m_hit.embedded);
    EXPECT_FALSE(m_capsule.CalcEmbeddedContact(mCapsule(mVec3(1.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 2.0f), 0.5f), &m_hit))
        << "touching is not overlapping";
}

TEST_F(mCapsuleSweepTest, Triangles)
{
    using Pos = mTriangle::mTriColPos;
    // A large floor triangle, and one whose edge V2–V0 runs along x = 0.
    const mTriangle floor = MakeTriangle(mVec3(-10.0f, -10.0f, 0.0f), mVec3(10.0f, -10.0f, 0.0f), mVec3(0.0f, 10.0f, 0.0f), 0u);
    // Flags of 0 disable edges and vertices for both triangles, so a hit on them can only be on
    // the face.
    const mTriangle halfFloor = MakeTriangle(mVec3(0.0f, -5.0f, 0.0f), mVec3(10.0f, 0.0f, 0.0f), mVec3(0.0f, 5.0f, 0.0f), 0u);
    const mCollideInfo down(mVec3(-1.0f, 0.0f, 3.0f), mVec3(-1.0f, 0.0f, -7.0f));
    const mCapsule lying(mVec3(-1.0f, 0.0f, 3.0f), mVec3(1.0f, 0.0f, 3.0f), 0.5f);
    Pos where = mTriangle::mTriColPos_None;

    EXPECT_FALSE(lying.Collide(mCollideInfo(lying.a, mVec3(9.0f, 0.0f, 3.0f)), floor, &m_hit, &where)) << "parallel";

    ASSERT_TRUE(lying.Collide(down, floor, &m_hit, &where));
    EXPECT_EQ(where, mTriangle::mTriColPos_Face);
    EXPECT_NEAR(m_hit.distance, 2.5f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.position, mVec3(-1.0f, 0.0f, 0.5f), 1e-5f));
    EXPECT_TRUE(Near(m_hit.normal, mVec3(0.0f, 0.0f, 1.0f), 1e-6f));

    // Lying level across an edge: the contact is where the contact line crosses it.
    ASSERT_TRUE(lying.Collide(down, halfFloor, &m_hit, &where));
    // The line below the axis runs from x = -1 to 1 and enters the triangle at x = 0. The hit
    // counts as Face, although it is found at a disabled edge.
    EXPECT_EQ(where, mTriangle::mTriColPos_Face);
    EXPECT_NEAR(m_hit.distance, 2.5f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.contact, mVec3(0.0f, 0.0f, 0.0f), 1e-5f));

    // Upright and falling: the lower end reaches the face.
    const mCapsule upright(mVec3(2.0f, 1.0f, 3.0f), mVec3(2.0f, 1.0f, 5.0f), 0.5f);
    ASSERT_TRUE(upright.Collide(mCollideInfo(upright.a, mVec3(2.0f, 1.0f, -7.0f)), floor, &m_hit, &where));
    EXPECT_EQ(where, mTriangle::mTriColPos_Face);
    EXPECT_NEAR(m_hit.distance, 2.5f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.contact, mVec3(2.0f, 1.0f, 0.0f), 1e-5f));

    // Falling beside the triangle onto its edge V0–V1, enabled or not.
    mTriangle edged = FloorTriangle(mTriangle::mTriFlag_Edge01);
    const mCapsule beside(mVec3(2.0f, -0.3f, 3.0f), mVec3(2.0f, -0.3f, 5.0f), 0.5f);
    const mCollideInfo fall(beside.a, mVec3(2.0f, -0.3f, -7.0f));
    ASSERT_TRUE(beside.Collide(fall, edged, &m_hit, &where));
    EXPECT_EQ(where, mTriangle::mTriColPos_Edge01);
    // The axis falls 0.3 outside the edge, so the lower end sphere touches with its centre at
    // height sqrt(0.25 - 0.09) = 0.4, after 3 - 0.4 = 2.6.
    EXPECT_NEAR(m_hit.distance, 3.0f - 0.4f, 1e-4f);
    EXPECT_TRUE(Near(m_hit.contact, mVec3(2.0f, 0.0f, 0.0f), 1e-4f));
    edged.flags = 0u;
    EXPECT_FALSE(beside.Collide(fall, edged, &m_hit, &where));
}

// Only the vertex V1 = (4, 0, 0) of the floor triangle may report a contact: it is met
// by an end sphere, or by the tube's side; disabled, it is met by nothing.
TEST_F(mCapsuleSweepTest, TriangleVertexOnly)
{
    struct Case {
        const char* what;
        mCapsule capsule;
        mVec3 direction;
        float distance;
        mVec3 normal;
    };
    // The corner is 0.3 away in both x and y, 0.18 squared, so the end sphere's centre is
    // sqrt(0.07) = 0.265 above it at contact. Dividing the offset (0.3, -0.3, lowEnd) by the
    // radius 0.5 gives the normal in the first case.
    const float lowEnd = std::sqrt(0.25f - 0.18f);
    // Scales (-1, 0, -0.01) to unit length. The side has 6 - 4 - 0.5 = 1.5 to cover in x, which is
    // 1.5 · slope along the tilted path; the slight fall keeps the motion from running parallel to
    // the triangle's plane.
    const float slope = std::sqrt(1.0f + 0.01f * 0.01f);
    const std::vector<Case> cases = {
        { "falling beside the corner onto its end sphere", mCapsule(mVec3(4.3f, -0.3f, 3.0f), mVec3(4.3f, -0.3f, 5.0f), 0.5f),
          mVec3(0.0f, 0.0f, -1.0f), 3.0f - lowEnd, mVec3(0.6f, -0.6f, 2.0f * lowEnd) },
        { "standing through the plane, drifting onto its side", mCapsule(mVec3(6.0f, 0.0f, -1.0f), mVec3(6.0f, 0.0f, 1.0f), 0.5f),
          mVec3(-1.0f / slope, 0.0f, -0.01f / slope), 1.5f * slope, mVec3(1.0f, 0.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        const mCollideInfo sweep(c.capsule.a, c.direction, 10.0f);
        mTriangle::mTriColPos where = mTriangle::mTriColPos_None;
        ASSERT_TRUE(c.capsule.Collide(sweep, FloorTriangle(mTriangle::mTriFlag_Vertex1), &m_hit, &where)) << c.what;
        EXPECT_EQ(where, mTriangle::mTriColPos_Vertex1) << c.what;
        EXPECT_NEAR(m_hit.distance, c.distance, 1e-4f) << c.what;
        EXPECT_EQ(m_hit.contact, mVec3(4.0f, 0.0f, 0.0f)) << c.what;
        EXPECT_TRUE(Near(m_hit.normal, c.normal, 1e-4f)) << c.what;
        mVec3 position;
        position.AddScaled(c.capsule.a, sweep.direction, c.distance);
        EXPECT_TRUE(Near(m_hit.position, position, 1e-4f)) << c.what;
        EXPECT_FALSE(m_hit.embedded) << c.what;
        EXPECT_FALSE(c.capsule.Collide(sweep, FloorTriangle(0u), &m_hit, &where)) << c.what << ", disabled";
    }
}

TEST_F(mCapsuleSweepTest, EmbeddedInTriangles)
{
    mTriangle::mTriColPos where;
    const mCapsule nearEdge(mVec3(2.0f, -0.3f, 0.2f), mVec3(2.0f, -0.3f, 3.0f), 0.5f);
    // The bottom end is 0.3 aside and 0.2 above the edge, sqrt(0.13) = 0.361 away and so within
    // 0.5. A disabled nearest feature ends the test; the face is not taken in its place.
    EXPECT_FALSE(nearEdge.CalcEmbeddedContact(FloorTriangle(0u), &m_hit, &where)) << "the nearest feature is a disabled edge";
    ASSERT_TRUE(nearEdge.CalcEmbeddedContact(FloorTriangle(mTriangle::mTriFlag_Edge01), &m_hit, &where));
    EXPECT_EQ(where, mTriangle::mTriColPos_Edge01);
    EXPECT_NEAR(m_hit.distance, 0.5f - std::sqrt(0.13f), 1e-5f);
    EXPECT_TRUE(Near(m_hit.contact, mVec3(2.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(m_hit.embedded);

    const mCapsule resting(mVec3(1.0f, 1.0f, 0.3f), mVec3(1.0f, 1.0f, 2.0f), 0.5f);
    ASSERT_TRUE(resting.CalcEmbeddedContact(FloorTriangle(0u), &m_hit, &where));
    EXPECT_EQ(where, mTriangle::mTriColPos_Face);
    // The lower end is 0.3 above the face, so 0.5 - 0.3 = 0.2 of the radius is below it. The face
    // needs no flag.
    EXPECT_NEAR(m_hit.distance, 0.2f, 1e-6f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(0.0f, 0.0f, 1.0f), 1e-6f));

    // A sweep from an embedded start reports it at distance 0.
    ASSERT_TRUE(resting.Collide(mCollideInfo(resting.a, mVec3(1.0f, 1.0f, -5.0f)), FloorTriangle(0u), &m_hit, &where));
    EXPECT_TRUE(m_hit.embedded);
    EXPECT_EQ(m_hit.distance, 0.0f);
    EXPECT_TRUE(Near(m_hit.contact, mVec3(1.0f, 1.0f, 0.0f), 1e-6f));

    // The capsule is as close to the plane as resting was, but on the side away from the normal,
    // where a triangle reports nothing.
    EXPECT_FALSE(mCapsule(mVec3(1.0f, 1.0f, -0.3f), mVec3(1.0f, 1.0f, -2.0f), 0.5f)
                     .CalcEmbeddedContact(FloorTriangle(0u), &m_hit, &where)) << "behind";
}

TEST_F(mCapsuleSweepTest, BoxesRankFacesBeforeEdgesBeforeVertices)
{
    // Face-on toward the face x = 5 of a box lower than the capsule.
    const mBox box(mVec3(5.0f, -1.0f, 0.5f), mVec3(6.0f, 1.0f, 1.5f));
    // The capsule spans z 0..2 and the box only 0.5..1.5, so the side meets the face and the
    // contact's height is not unique; only x is checked.
    ASSERT_TRUE(m_capsule.Collide(m_sweep, box, &m_hit));
    EXPECT_NEAR(m_hit.distance, 4.5f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_NEAR(m_hit.contact.x, 5.0f, 1e-5f);

    // Diagonally toward an upright edge: no face is met first.
    const float s = std::sqrt(0.5f);
    const mCollideInfo diagonal(mVec3(0.0f), mVec3(s, s, 0.0f), 10.0f);
    ASSERT_TRUE(m_capsule.Collide(diagonal, mBox(mVec3(5.0f, 5.0f, 0.5f), mVec3(6.0f, 6.0f, 1.5f)), &m_hit));
    // The path points straight at the edge through (5, 5), 5·sqrt(2) from the axis, and the radius
    // takes off 0.5.
    EXPECT_NEAR(m_hit.distance, 5.0f * std::sqrt(2.0f) - 0.5f, 1e-4f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-s, -s, 0.0f), 1e-4f));

    EXPECT_FALSE(m_capsule.Collide(m_sweep, mBox(mVec3(5.0f, 1.0f, 0.0f), mVec3(6.0f, 2.0f, 2.0f)), &m_hit)) << "aside";

    // The box begins 0.3 from the axis, inside the radius of 0.5, which gives a depth of 0.2; it
    // surrounds the capsule in y and z but not in x.
    const mBox around(mVec3(0.3f, -1.0f, -1.0f), mVec3(1.0f, 1.0f, 3.0f));
    ASSERT_TRUE(m_capsule.CalcEmbeddedContact(around, &m_hit));
    EXPECT_TRUE(m_hit.embedded);
    EXPECT_NEAR(m_hit.distance, 0.2f, 1e-5f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-5f));
    EXPECT_FALSE(m_capsule.CalcEmbeddedContact(mBox(mVec3(3.0f), mVec3(4.0f)), &m_hit));
}

TEST_F(mCapsuleSweepTest, EmbeddedWithSpheres)
{
    ASSERT_TRUE(m_capsule.CalcEmbeddedContact(mSphere(mVec3(0.8f, 0.0f, 1.0f), 0.5f), &m_hit));
    EXPECT_NEAR(m_hit.distance, 0.2f, 1e-6f);
    EXPECT_TRUE(Near(m_hit.normal, mVec3(-1.0f, 0.0f, 0.0f), 1e-6f));
    EXPECT_TRUE(Near(m_hit.contact, mVec3(0.5f, 0.0f, 1.0f), 1e-6f));
    EXPECT_EQ(m_hit.position, m_capsule.a);
    EXPECT_FALSE(m_capsule.CalcEmbeddedContact(mSphere(mVec3(1.0f, 0.0f, 1.0f), 0.5f), &m_hit));
    // The shapes still overlap, so the call succeeds, and a caller must be ready for a zero
    // normal.
    ASSERT_TRUE(m_capsule.CalcEmbeddedContact(mSphere(mVec3(0.0f, 0.0f, 1.0f), 0.5f), &m_hit));
    EXPECT_EQ(m_hit.normal, mVec3(0.0f)) << "a centre on the axis gives no direction";
}

// Zero sweeps, zero radii, zero-length capsules and segments, degenerate triangles:
// each test either reports nothing or a finite contact.
TEST_F(mCapsuleSweepTest, DegenerateInputsNeverGiveNaN)
{
    const std::vector<mCapsule> moving = { m_capsule, mCapsule(mVec3(0.0f), mVec3(0.0f), 0.5f),
                                           mCapsule(mVec3(0.0f), mVec3(0.0f, 0.0f, 2.0f), 0.0f) };
    // No motion, then across the axis, then along it both ways; the zero sweep has no direction to
    // normalize.
    const std::vector<mCollideInfo> sweeps = { mCollideInfo(mVec3(0.0f), mVec3(0.0f)), m_sweep,
                                               mCollideInfo(mVec3(0.0f), mVec3(0.0f, 0.0f, 10.0f)),
                                               mCollideInfo(mVec3(0.0f), mVec3(0.0f, 0.0f, -10.0f)) };
    const std::vector<mCapsule> others = { mCapsule(mVec3(0.0f), mVec3(0.0f), 0.5f),
                                           mCapsule(mVec3(3.0f, 0.0f, 0.0f), mVec3(3.0f, 0.0f, 0.0f), 0.0f),
                                           mCapsule(mVec3(3.0f, 0.0f, 0.0f), mVec3(3.0f, 0.0f, 2.0f), 0.5f),
                                           mCapsule(mVec3(0.0f, 0.0f, 4.0f), mVec3(0.0f, 0.0f, 6.0f), 0.5f) };
    const std::vector<mBox> boxes = { mBox(mVec3(0.0f), mVec3(0.0f)), mBox(mVec3(3.0f, -1.0f, 0.0f), mVec3(3.0f, 1.0f, 1.0f)),
                                      mBox(mVec3(-1.0f), mVec3(1.0f)) };
    const std::vector<mTriangle> triangles = {
        MakeTriangle(mVec3(0.0f), mVec3(0.0f), mVec3(0.0f), mTriangle::mTriFlag_All),
        MakeTriangle(mVec3(3.0f, -1.0f, 0.0f), mVec3(3.0f, 1.0f, 0.0f), mVec3(3.0f, 3.0f, 0.0f), mTriangle::mTriFlag_All),
        MakeTriangle(mVec3(3.0f, -1.0f, -1.0f), mVec3(3.0f, 1.0f, -1.0f), mVec3(3.0f, 0.0f, 2.0f), mTriangle::mTriFlag_All),
        MakeTriangle(mVec3(-1.0f, -1.0f, -1.0f), mVec3(1.0f, -1.0f, -1.0f), mVec3(0.0f, 1.0f, -1.0f), mTriangle::mTriFlag_All),
    };
    int contacts = 0;
    // hit is taken by reference because the call that fills it is another argument of check: the
    // order of arguments is unspecified, and a copy could be made before the call. The body runs
    // after both are evaluated. After a miss, hit is not examined.
    const auto check = [&contacts](bool touched, const mCollideHit& hit) {
        if (touched) {
            ++contacts;
            EXPECT_TRUE(IsFinite(hit));
            EXPECT_TRUE(HasUnitOrZeroNormal(hit));
        }
    };
    for (const mCapsule& capsule : moving) {
        for (const mCollideInfo& sweep : sweeps) {
            mCollideHit hit;
            for (const mCapsule& other : others) {
                check(capsule.Collide(sweep, other, &hit), hit);
                check(capsule.CalcEmbeddedContact(other, &hit), hit);
                // The first two entries of others have a equal to b, so here they become
                // zero-length segments.
                check(capsule.Collide(sweep, other.a, other.b, &hit), hit);
                const mSphere sphere(other.a, other.radius);
                check(capsule.Collide(sweep, sphere, &hit), hit);
                check(capsule.CalcEmbeddedContact(sphere, &hit), hit);
            }
            for (const mBox& box : boxes) {
                check(capsule.Collide(sweep, box, &hit), hit);
                check(capsule.CalcEmbeddedContact(box, &hit), hit);
            }
            for (const mTriangle& tri : triangles) {
                mTriangle::mTriColPos where;
                check(capsule.Collide(sweep, tri, &hit, &where), hit);
                check(capsule.CalcEmbeddedContact(tri, &hit, &where), hit);
            }
        }
    }
    // Guards against an empty pass: check tests a hit only when touched is true, so if every call
    // missed, nothing above would fail.
    EXPECT_GT(contacts, 20);
}
