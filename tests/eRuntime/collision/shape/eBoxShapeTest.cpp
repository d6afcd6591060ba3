/*
 * Checks a box shape against values worked out by hand: its bounds, mass properties, supports,
 * submerged volume and casts. Each test builds its own box from half extents and passes the
 * placement in as a frame, so no state carries over from one test to the next. The support and
 * water tests run tables of cases under a scoped trace that names the failing row. Half extents
 * differ per axis, so a mix-up of axes changes the numbers.
 */
#include "eRuntime/collision/shape/eBoxShape.h"

#include "PrimitiveShapes.h"
#include "ShapeTestSupport.h"

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cmath>
#include <vector>

namespace {

// Turned 45 degrees about z.
mOCS EighthAboutZ(const mVec3& origin)
{
    // The sine and cosine of 45 degrees are both sqrt(0.5), so the rows stay unit length and
    // square to each other. Local x lies along world (s, s, 0).
    const float s = std::sqrt(0.5f);
    return Frame(origin, mVec3(s, s, 0), mVec3(-s, s, 0), mVec3(0, 0, 1));
}

TEST(eBoxShapeTest, BoundsAndProjectionOfATurnedBox)
{
    const Box box(mVec3(1, 2, 3));
    const float s = std::sqrt(0.5f);
    mBox bounds;
    box.GetAABB(&bounds, EighthAboutZ(mVec3(10, 0, 0)));
    // An axis of the turned box reaches as far as the sum of its half extents' projections: 1 · s
    // + 2 · s = 3s, about 2.12, along both x and y. The turn leaves z at 3.
    const mVec3 extent(3 * s, 3 * s, 3);
    EXPECT_TRUE(VecNear(bounds.min, mVec3(10 - extent.x, -extent.y, -3)));
    EXPECT_TRUE(VecNear(bounds.max, mVec3(10 + extent.x, extent.y, 3)));

    float low = 0.0f;
    float high = 0.0f;
    box.GetProjectedMinMax(mVec3(1, 0, 0), EighthAboutZ(mVec3(10, 0, 0)), &low, &high);
    EXPECT_NEAR(low, 10 - extent.x, kShapeTolerance);
    EXPECT_NEAR(high, 10 + extent.x, kShapeTolerance);
}

TEST(eBoxShapeTest, MassProperties)
{
    const Box box(mVec3(1, 2, 3));
    mVec3 inertia;
    box.GetInertialTensor(3.0f, &inertia);
    // For a solid box the x term is m/3 · (y² + z²) over half extents: 3/3 · (4 + 9) = 13, then 1
    // + 9 = 10 and 1 + 4 = 5.
    EXPECT_TRUE(VecNear(inertia, mVec3(13, 10, 5)));
    EXPECT_EQ(box.GetVolume(), 48.0f);
    // Starts off zero so that the check below proves the call writes the radius even when it
    // returns false.
    float radius = 1.0f;
    EXPECT_FALSE(box.NeedsRollingFriction(&radius));
    EXPECT_EQ(radius, 0.0f);
    EXPECT_FALSE(box.CanSweep());
}

TEST(eBoxShapeTest, PointSupportTakesTheCornerAlongTheDirection)
{
    const Box box(mVec3(1, 2, 3));
    mVec3 point;
    box.GetSupport(mVec3(0.6f, -0.8f, 0.0f), Frame(mVec3(5, 5, 5)), &point);
    EXPECT_TRUE(VecNear(point, mVec3(6, 3, 8))) << "a zero component counts as positive";
}

// The feature lies against the direction and always carries all eight corners.
TEST(eBoxShapeTest, SupportFeatureIsAFaceAnEdgeOrACorner)
{
    // The ids are compared in order, so a case also fixes the order in which corners are listed. A
    // face of -1 means that faceId is not checked.
    struct Case {
        const char* name;
        mVec3 direction;
        int kind;
        std::vector<int> ids;
        int face;
    };
    // Since the feature lies against the direction, +x yields the corners at -x. A direction with
    // one zero component yields the edge parallel to that axis, and one with none yields a single
    // corner: (0.48, -0.6, 0.64) gives corner 2 at (-, +, -).
    const Case cases[] = {
        {"along +x", mVec3(1, 0, 0), eCollisionSupport::kFace, {1, 5, 6, 2}, 1},
        {"along -x", mVec3(-1, 0, 0), eCollisionSupport::kFace, {4, 0, 3, 7}, 0},
        {"along -z", mVec3(0, 0, -1), eCollisionSupport::kFace, {5, 1, 0, 4}, 4},
        {"square to z", mVec3(0.6f, 0.8f, 0), eCollisionSupport::kEdge, {6, 5}, -1},
        {"square to x", mVec3(0, -0.6f, 0.8f), eCollisionSupport::kEdge, {2, 3}, -1},
        {"oblique", mVec3(0.48f, -0.6f, 0.64f), eCollisionSupport::kPoint, {2}, -1},
    };
    const Box box(mVec3(1, 2, 3));
    const mOCS frame = Frame(mVec3(10, 20, 30));
    mVec3 corners[8];
    box.GetCorners(frame, corners);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eCollisionSupport feature;
        box.GetSupport(c.direction, frame, &feature);
        EXPECT_EQ(feature.kind, c.kind);
        ASSERT_EQ(feature.numVertices, 8);
        for (int k = 0; k < 8; ++k) {
            EXPECT_TRUE(VecNear(feature.vertices[k], corners[k]));
        }
        // Stops the test on a wrong count, so that the loop doesn't compare ids the feature never
        // reported.
        ASSERT_EQ(feature.numFeatureIds, static_cast<int>(c.ids.size()));
        for (size_t i = 0; i < c.ids.size(); ++i) {
            EXPECT_EQ(feature.featureIds[i], c.ids[i]);
        }
        if (c.face >= 0) {
            EXPECT_EQ(feature.faceId, c.face);
        }
    }
    EXPECT_TRUE(VecNear(corners[1], mVec3(9, 22, 33))) << "corner 1 is (−, +, +)";
}

// A box of half extents (1, 2, 0.5) under the water plane z = 0 at several heights, level
// and tilted.
TEST(eBoxShapeTest, VolumeUnderPlane)
{
    struct Case {
        const char* name;
        mOCS frame;
        float volume;
        mVec3 centre;
        int triangles;
    };
    // The whole box holds 2 · 4 · 1 = 8. Raised by 0.25 it reaches down to z = -0.25, so 2 · 4 ·
    // 0.25 = 2 is under water, centred at -0.125. On its side it stands 4 high on a 2 by 1 base,
    // so half is 4, centred at -1. With nothing submerged the centre expected is the box's own.
    const Case cases[] = {
        {"top touches", Frame(mVec3(1, 1, -0.5f)), 8.0f, mVec3(1, 1, -0.5f), 12},
        {"bottom touches", Frame(mVec3(1, 1, 0.5f)), 0.0f, mVec3(1, 1, 0.5f), 0},
        {"half under", Frame(mVec3(1, 1, 0.0f)), 4.0f, mVec3(1, 1, -0.25f), 10},
        {"quarter under", Frame(mVec3(1, 1, 0.25f)), 2.0f, mVec3(1, 1, -0.125f), 10},
        {"turned, half under", EighthAboutZ(mVec3(1, 1, 0.0f)), 4.0f, mVec3(1, 1, -0.25f), 10},
        {"on its side, half under", QuarterAboutX(mVec3(0, 0, 0)), 4.0f, mVec3(0, 0, -1.0f), 10},
    };
    const Box box(mVec3(1, 2, 0.5f));
    const mPlane water(mVec3(0, 0, 1), 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eDragAreaUtil drag;
        // A negative start shows that the dry case really writes its zero.
        float volume = -1.0f;
        mVec3 centre;
        box.GetVolumeUnderPlane(&drag, water, c.frame, &volume, &centre);
        EXPECT_NEAR(volume, c.volume, 1e-4f);
        EXPECT_TRUE(VecNear(centre, c.centre, 1e-4f));
        EXPECT_EQ(drag.triangleCount, c.triangles);
        EXPECT_EQ(drag.area, 0.0f);
    }
}

TEST(eBoxShapeTest, Casts)
{
    const Box box(mVec3(1, 2, 3));
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    EXPECT_TRUE(box.CastRay(mRay(mVec3(0, -10, 0), mVec3(0, 1, 0), 20.0f), info, &point, &normal, &distance));
    EXPECT_TRUE(VecNear(point, mVec3(0, -2, 0)));
    EXPECT_TRUE(VecNear(normal, mVec3(0, -1, 0)));
    EXPECT_NEAR(distance, 8.0f, kShapeTolerance);
    EXPECT_FALSE(box.CastRay(mRay(mVec3(0, 0, 0), mVec3(0, 1, 0), 20.0f), info, &point, &normal, &distance))
        << "a ray from inside hits nothing";

    mVec3 centre;
    // The sphere's centre stops one radius short of the face at x = 1, so at x = 2. The distance
    // is the length travelled from x = 5, which is 3, not the fraction 0.3 of the path.
    EXPECT_TRUE(box.CastSphere(mSphere(mVec3(5, 0, 0), 1.0f), mCollideInfo(mVec3(5, 0, 0), mVec3(-5, 0, 0)), info,
        &centre, &normal, &distance));
    EXPECT_TRUE(VecNear(centre, mVec3(2, 0, 0), 1e-4f));
    EXPECT_TRUE(VecNear(normal, mVec3(1, 0, 0), 1e-4f));
    EXPECT_NEAR(distance, 3.0f, 1e-4f);
}

} // namespace
