/*
 * Checks a shape that stands in for an upright capsule with a short row of equal spheres. Setting
 * the radius and half height lays out the row, and the tests follow those two numbers through
 * storage, bounds, mass, immersion, casts and contacts. Whole-body answers are compared with a
 * real capsule or with worked values, while casts and contacts are checked against the single
 * spheres. Most expected numbers follow from the sphere heights, which run evenly from minus to
 * plus the half height.
 */
#include "eRuntime/collision/shape/eMultiSphereShape.h"

#include "ShapeTestSupport.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eContactCollector.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"

#include <vector>

namespace {

// Sizes the shape on construction, so tests can hold it as a const object.
struct MultiSphere : eMultiSphereShape {
    MultiSphere(float radius, float halfHeight) : eMultiSphereShape(nullptr) { SetSize(radius, halfHeight); }
};

std::vector<float> SphereHeights(const eMultiSphereShape& shape)
{
    std::vector<float> heights;
    for (int k = 0; k < shape.GetSphereCount(); ++k) {
        heights.push_back(shape.GetSphere(k).GetCenter().z);
    }
    return heights;
}

TEST(eMultiSphereShapeTest, TheRowOfSpheresFollowsRadiusAndHalfHeight)
{
    struct Case {
        float radius;
        float halfHeight;
        std::vector<float> heights;
    };
    // The end spheres sit at plus and minus the half height and the rest divide the gap evenly:
    // for 0.9 and four spheres the step is 1.8 / 3 = 0.6. With half height 0 both spheres share
    // the centre.
    const Case cases[] = {
        {0.5f, 0.5f, {-0.5f, 0.0f, 0.5f}},
        {0.3f, 0.9f, {-0.9f, -0.3f, 0.3f, 0.9f}}, // six fit, four are kept
        {0.5f, 0.0f, {0.0f, 0.0f}}, // never fewer than two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "r " << c.radius << ", h " << c.halfHeight);
        const MultiSphere shape(c.radius, c.halfHeight);
        const std::vector<float> heights = SphereHeights(shape);
        ASSERT_EQ(heights.size(), c.heights.size());
        for (size_t k = 0; k < heights.size(); ++k) {
            EXPECT_NEAR(heights[k], c.heights[k], kShapeTolerance);
            EXPECT_EQ(shape.GetSphere(static_cast<int>(k)).GetRadius(), c.radius);
        }
        EXPECT_NEAR(shape.GetBoundingRadius(), c.radius + c.halfHeight, kShapeTolerance);
    }
}

class eMultiSphereShapeFileTest : public ShapeFileFixture {};

// Only the radius and half height are stored; the read rebuilds the row and the thickness.
TEST_F(eMultiSphereShapeFileTest, ReadRebuildsTheRowFromTheStoredCapsule)
{
    const MultiSphere written(0.3f, 0.9f);
    eMultiSphereShape read(nullptr);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { written.Write(file); },
        [&](cFile& file) { return read.Read(file, &m_pool); }));
    EXPECT_EQ(read.GetRadius(), 0.3f);
    EXPECT_EQ(read.GetHalfHeight(), 0.9f);
    // Exact equality is fair here, since both rows are worked out from the same two stored floats.
    EXPECT_EQ(SphereHeights(read), SphereHeights(written));
    EXPECT_NEAR(read.GetBoundingRadius(), 1.2f, kShapeTolerance);
    // The factor applies to the diameter, 2 × 0.3 = 0.6, which gives 0.294.
    EXPECT_NEAR(read.GetThickness(), 0.49f * 0.6f, kShapeTolerance);
}

TEST_F(eMultiSphereShapeFileTest, AnotherVersionOrAShortBlockIsRefused)
{
    // Each pass has one defect: version 2 comes with a complete body, so only its number can be
    // refused, while version 1 lacks its last float.
    for (const unsigned version : {2u, 1u}) {
        SCOPED_TRACE(version);
        const MultiSphere written(0.5f, 0.5f);
        MultiSphere read(2.0f, 3.0f);
        EXPECT_FALSE(WriteThenRead(
            [&](cFile& file) {
                cWriteBlock block(file, version);
                // Writes only the base shape's part, leaving the two sizes to be added by hand.
                static_cast<const eShape&>(written).eShape::Write(file);
                if (version == 2) {
                    block.Write(0.5f);
                    block.Write(0.5f);
                } else {
                    block.Write(0.5f); // the half height is missing
                }
            },
            [&](cFile& file) { return read.Read(file, &m_pool); }));
        EXPECT_EQ(read.GetRadius(), 2.0f) << "a refused block changes nothing";
        // The row of radius 2 and half height 3 has four spheres, while the written 0.5 and 0.5
        // would give three, so a row rebuilt too early would show.
        EXPECT_EQ(read.GetSphereCount(), 4);
    }
}

// Bounds, projection, mass and volume are the capsule's.
TEST(eMultiSphereShapeTest, AnswersAsTheCapsuleOfItsRadiusAndHalfHeight)
{
    const MultiSphere shape(0.5f, 2.0f);
    eCapsuleShape capsule(nullptr);
    capsule.SetSize(0.5f, 2.0f);
    const mOCS frame = QuarterAboutX(mVec3(1, 2, 3));
    mBox own;
    mBox expected;
    shape.GetAABB(&own, frame);
    capsule.GetAABB(&expected, frame);
    EXPECT_TRUE(VecNear(own.min, expected.min));
    EXPECT_TRUE(VecNear(own.max, expected.max));
    float low = 0.0f;
    float high = 0.0f;
    shape.GetProjectedMinMax(mVec3(0, 1, 0), frame, &low, &high);
    // The quarter turn lays the long axis along y. Around the centre at y = 2 the reach is 2 +
    // 0.5, so the span is -0.5 to 4.5.
    EXPECT_NEAR(low, -0.5f, kShapeTolerance);
    EXPECT_NEAR(high, 4.5f, kShapeTolerance);
    mVec3 inertia;
    mVec3 capsuleInertia;
    shape.GetInertialTensor(3.0f, &inertia);
    capsule.GetInertialTensor(3.0f, &capsuleInertia);
    EXPECT_TRUE(VecNear(inertia, capsuleInertia));
    EXPECT_EQ(shape.GetVolume(), capsule.GetVolume());
    EXPECT_TRUE(shape.CanSweep());
}

// The enclosing box (r, r, h + r) decides the share under the plane; the capsule's own
// reach decides whether any of it is under.
TEST(eMultiSphereShapeTest, VolumeUnderPlaneScalesTheCapsuleByTheBoxShare)
{
    const MultiSphere shape(0.5f, 1.0f);
    const mPlane water(mVec3(0, 0, 1), 0.0f);
    eDragAreaUtil drag;
    float volume = -1.0f;
    mVec3 centre;
    // At height 1.5 the lower tip, 1.0 + 0.5 below the centre, just touches the plane. Nothing is
    // under it, and the centre handed back is the shape's own position.
    shape.GetVolumeUnderPlane(&drag, water, Frame(mVec3(0, 0, 1.5f)), &volume, &centre);
    EXPECT_EQ(volume, 0.0f) << "touching from above";
    EXPECT_TRUE(VecNear(centre, mVec3(0, 0, 1.5f)));

    shape.GetVolumeUnderPlane(&drag, water, Frame(mVec3(0, 0, -5)), &volume, &centre);
    EXPECT_NEAR(volume, shape.GetVolume(), 1e-5f);
    // Six box faces of two triangles each.
    EXPECT_EQ(drag.triangleCount, 12) << "every face of the box is wetted";

    // The 12 triangles of the previous call would otherwise satisfy the last check by themselves.
    drag.Clear();
    shape.GetVolumeUnderPlane(&drag, water, Frame(mVec3(0, 0, 0)), &volume, &centre);
    EXPECT_NEAR(volume, 0.5f * shape.GetVolume(), 1e-5f);
    // The box runs from -1.5 to 1.5, so half of it is under the plane, and the middle of that half
    // is at -0.75.
    EXPECT_TRUE(VecNear(centre, mVec3(0, 0, -0.75f)));
    EXPECT_GT(drag.triangleCount, 0);
}

TEST(eMultiSphereShapeTest, CastsReportTheNearestSphere)
{
    const MultiSphere shape(0.5f, 1.0f); // spheres at z = −1, −1/3, 1/3, 1
    ASSERT_EQ(shape.GetSphereCount(), 4);
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    // From inside the lowest sphere: the next one up is still found.
    ASSERT_TRUE(shape.CastRay(mRay(mVec3(0, 0, -1), mVec3(0, 0, 1), 10.0f), info, &point, &normal, &distance));
    // The next sphere is centred at -1/3, so its underside is at -5/6, which is 1/6 above the
    // start. The sphere around the start gives no hit of its own.
    EXPECT_NEAR(distance, 1.0f / 6.0f, 1e-5f);
    EXPECT_TRUE(VecNear(point, mVec3(0, 0, -5.0f / 6.0f)));
    EXPECT_TRUE(VecNear(normal, mVec3(0, 0, -1)));
    EXPECT_FALSE(shape.CastRay(mRay(mVec3(5, 0, 0), mVec3(0, 0, 1), 10.0f), info, &point, &normal, &distance));

    // A sphere of radius 0.5 dropping from above meets the top sphere first.
    const mSphere moving(mVec3(0, 0, 5), 0.5f);
    const mCollideInfo sweep(mVec3(0, 0, 5), mVec3(0, 0, -5));
    ASSERT_TRUE(shape.CastSphere(moving, sweep, info, &point, &normal, &distance));
    // The centres meet at a distance of 0.5 + 0.5 = 1, so the moving one stops at z = 2 after
    // travelling 3. The point reported is that centre, not the touching point at 1.5.
    EXPECT_NEAR(distance, 3.0f, 1e-4f);
    EXPECT_TRUE(VecNear(point, mVec3(0, 0, 2), 1e-4f));
    EXPECT_TRUE(VecNear(normal, mVec3(0, 0, 1), 1e-4f));
}

// Every query sphere meets every own sphere: one resting sphere across two of them gives
// two contacts.
TEST(eMultiSphereShapeTest, ContactQueriesPairEveryQuerySphereWithEveryOwnSphere)
{
    const MultiSphere shape(0.5f, 0.5f); // spheres at z = −0.5, 0, 0.5
    const eCollisionInfo info;
    eContactCollector collector;
    // The distance to the spheres at 0 and 0.5 is sqrt(0.64 + 0.0625), about 0.84, under the
    // radius sum of 1. To the one at -0.5 it is about 1.10, so that one stays out.
    const mSphere resting(mVec3(0.8f, 0, 0.25f), 0.5f);
    EXPECT_TRUE(shape.GetEmbedContacts(1, &resting, info, &collector));
    EXPECT_EQ(collector.GetCount(eContactCollector::eList_Normals), 2);

    eContactCollector swept;
    const mSphere moving(mVec3(5, 0, -0.5f), 0.25f);
    const mCollideInfo sweep(mVec3(5, 0, -0.5f), mVec3(-5, 0, -0.5f));
    // The collector is given the same direction and length as the query, before any contact is
    // gathered.
    swept.SetSweep(sweep.direction, sweep.length);
    EXPECT_TRUE(shape.GetSweptContacts(1, &moving, &sweep, info, &swept));
    EXPECT_GE(swept.GetCount(eContactCollector::eList_Swept), 1);
    // The collector still holds the two earlier contacts, so the false answer speaks for this call
    // alone: at x = 5 the sphere touches nothing.
    EXPECT_FALSE(shape.GetEmbedContacts(1, &moving, info, &collector));
}

// The handler's segment stands along world z through the position, whatever the frame.
TEST(eMultiSphereShapeTest, HandsOutTheCapsuleRowAtThePosition)
{
    const MultiSphere shape(0.5f, 0.5f);
    eCollisionHandlerVolume volume;
    ASSERT_TRUE(shape.GetCollisionHandler(mCollideInfo(mVec3(1, 2, 3), mVec3(4, 2, 3)), &volume));
    ASSERT_EQ(volume.sphereCount, 3);
    // The row stands around the start of the move, (1, 2, 3), not its end, so the outer spheres
    // lie at 3 - 0.5 and 3 + 0.5.
    EXPECT_TRUE(VecNear(volume.spheres[0].GetCenter(), mVec3(1, 2, 2.5f)));
    EXPECT_TRUE(VecNear(volume.spheres[2].GetCenter(), mVec3(1, 2, 3.5f)));
}

} // namespace
