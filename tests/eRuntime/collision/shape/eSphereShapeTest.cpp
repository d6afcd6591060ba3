/*
 * Checks the sphere against results worked out by hand: bounds, support points, mass, the part
 * under a water plane, ray and sphere casts, and collision handlers. The sphere lies centred on
 * the origin of the frame it is given, so turning the frame must change nothing and moving it must
 * shift each result. Outputs come back through pointers, and several tests preset them to values
 * that cannot be right, to see that they are written.
 */
#include "eRuntime/collision/shape/eSphereShape.h"

#include "PrimitiveShapes.h"
#include "ShapeTestSupport.h"

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eCollisionHandlerVolume.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cmath>
#include <numbers>

namespace {

TEST(eSphereShapeTest, BoundsProjectionAndSupportsFollowTheFrameOrigin)
{
    const Sphere sphere(2.0f);
    const mOCS frame = QuarterAboutX(mVec3(1, 2, 3));
    mBox box;
    sphere.GetAABB(&box, frame);
    // The centre (1, 2, 3) minus and plus the radius 2 on each axis, untouched by the quarter
    // turn.
    EXPECT_TRUE(VecNear(box.min, mVec3(-1, 0, 1)));
    EXPECT_TRUE(VecNear(box.max, mVec3(3, 4, 5)));

    // A unit vector (0.36 + 0.64 = 1), so projections are true distances. The centre projects to
    // 0.6 * 1 + 0.8 * 2 = 2.2, which gives the range 0.2 to 4.2.
    const mVec3 axis(0.6f, 0.8f, 0.0f);
    float low = 0.0f;
    float high = 0.0f;
    sphere.GetProjectedMinMax(axis, frame, &low, &high);
    EXPECT_NEAR(low, 0.6f + 1.6f - 2.0f, kShapeTolerance);
    EXPECT_NEAR(high, 0.6f + 1.6f + 2.0f, kShapeTolerance);

    mVec3 point;
    sphere.GetSupport(axis, frame, &point);
    // This overload gives the farthest point along the axis: the centre plus 2 * (0.6, 0.8, 0).
    EXPECT_TRUE(VecNear(point, mVec3(1 + 1.2f, 2 + 1.6f, 3)));

    eCollisionSupport feature;
    sphere.GetSupport(axis, frame, &feature);
    EXPECT_EQ(feature.kind, eCollisionSupport::kPoint);
    EXPECT_EQ(feature.numVertices, 1);
    EXPECT_EQ(feature.numFeatureIds, 1);
    EXPECT_EQ(feature.featureIds[0], 0);
    // The feature overload answers for the opposite side, the centre minus 2 * axis. Callers
    // cannot swap the two overloads without turning the axis.
    EXPECT_TRUE(VecNear(feature.vertices[0], mVec3(1 - 1.2f, 2 - 1.6f, 3)));
}

TEST(eSphereShapeTest, MassPropertiesAndRolling)
{
    const Sphere sphere(2.0f);
    mVec3 inertia;
    sphere.GetInertialTensor(5.0f, &inertia);
    // A solid sphere has 2/5 * m * r² about each axis: 0.4 * 5 * 4 = 8.
    EXPECT_TRUE(VecNear(inertia, mVec3(8.0f)));
    // r³ = 8 times 4π/3 = 4.18879.
    EXPECT_NEAR(sphere.GetVolume(), 8.0f * 4.1887903f, 1e-4f);
    float radius = 0.0f;
    EXPECT_TRUE(sphere.NeedsRollingFriction(&radius));
    EXPECT_EQ(radius, 2.0f);
    EXPECT_TRUE(sphere.CanSweep());
}

// A horizontal water plane z = 0 and spheres of radius 1 at several depths: the volume
// below it, its centre, and the wetted area. The cap's centroid lies below the plane.
TEST(eSphereShapeTest, VolumeUnderPlane)
{
    struct Case {
        const char* name;
        float centreZ;
        float volume;
        float centreOffset; // along z from the sphere's centre
        float area;
    };
    // Depth of the wet cap, radius 1 plus 0.5. Its volume is π * t² * (3 - t) / 3 = 3.534, and its
    // centroid lies 3 * (2 - t)² / (4 * (3 - t)) = 0.125 below the sphere's centre.
    const float t = 1.5f; // the centre 0.5 under
    // The first two spheres just touch the plane, so they test the limits. The last two are
    // complements: their volumes add up to 4π/3, and their areas, segments of a unit circle, to π.
    const Case cases[] = {
        {"above", 1.0f, 0.0f, 0.0f, 0.0f},
        {"under", -1.0f, 4.1887903f, 0.0f, std::numbers::pi_v<float>},
        {"centre 0.5 under", -0.5f, std::numbers::pi_v<float> * t * t * (3.0f - t) / 3.0f, -0.125f,
            std::acos(-0.5f) + 0.5f * std::sqrt(2.0f * t - t * t)},
        {"centre 0.5 over", 0.5f, std::numbers::pi_v<float> * 0.25f * 2.5f / 3.0f, -3.0f * 2.25f / 10.0f,
            std::acos(0.5f) - 0.5f * std::sqrt(1.0f - 0.25f)},
    };
    const Sphere sphere(1.0f);
    const mPlane water(mVec3(0, 0, 1), 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eDragAreaUtil drag;
        // A negative start shows that a dry sphere still writes a volume of 0. The centre is
        // written too, as the sphere's own.
        float volume = -1.0f;
        mVec3 centre;
        sphere.GetVolumeUnderPlane(&drag, water, Frame(mVec3(4, 5, c.centreZ)), &volume, &centre);
        EXPECT_NEAR(volume, c.volume, 1e-5f);
        EXPECT_TRUE(VecNear(centre, mVec3(4, 5, c.centreZ + c.centreOffset)));
        EXPECT_NEAR(drag.area, c.area, 1e-5f);
        // The area comes as a single number from a formula, so no triangles are recorded.
        EXPECT_EQ(drag.triangleCount, 0);
        // The dry sphere is left out, because its reported centre lies above the water.
        if (c.volume > 0.0f) {
            EXPECT_LT(centre.z, 0.0f) << "the centre of the wet part lies under the water";
        }
    }
}

TEST(eSphereShapeTest, RayCasts)
{
    const Sphere sphere(1.0f);
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    EXPECT_TRUE(sphere.CastRay(mRay(mVec3(-5, 0, 0), mVec3(1, 0, 0), 10.0f), info, &point, &normal, &distance));
    EXPECT_TRUE(VecNear(point, mVec3(-1, 0, 0)));
    EXPECT_TRUE(VecNear(normal, mVec3(-1, 0, 0)));
    // From x = -5 to the near side at x = -1. The normal points back towards the start of the ray.
    EXPECT_NEAR(distance, 4.0f, kShapeTolerance);
    EXPECT_FALSE(sphere.CastRay(mRay(mVec3(0.5f, 0, 0), mVec3(1, 0, 0), 10.0f), info, &point, &normal, &distance))
        << "a ray from inside hits nothing";
    // Passes at a distance of 2 from the centre, beyond the radius 1.
    EXPECT_FALSE(sphere.CastRay(mRay(mVec3(-5, 2, 0), mVec3(1, 0, 0), 10.0f), info, &point, &normal, &distance));
}

// A moving sphere that already overlaps reports a hit at 0 while it heads for the centre,
// none when it moves away.
TEST(eSphereShapeTest, SphereCasts)
{
    const Sphere sphere(1.0f);
    const eCollisionInfo info;
    struct Case {
        const char* name;
        mVec3 start;
        mVec3 end;
        bool hit;
        float distance;
    };
    // The casts act on the sum of the radii, 1 + 0.5 = 1.5: from afar contact comes after 5 - 1.5
    // = 3.5, a start at 1.2 already overlaps, and a path 3 away misses.
    const Case cases[] = {
        {"from afar", mVec3(-5, 0, 0), mVec3(5, 0, 0), true, 3.5f},
        {"overlapping, towards", mVec3(-1.2f, 0, 0), mVec3(5, 0, 0), true, 0.0f},
        {"overlapping, away", mVec3(-1.2f, 0, 0), mVec3(-5, 0, 0), false, 0.0f},
        {"passing by", mVec3(-5, 3, 0), mVec3(5, 3, 0), false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mSphere moving(c.start, 0.5f);
        mVec3 centre;
        mVec3 normal;
        float distance = -1.0f;
        EXPECT_EQ(sphere.CastSphere(moving, mCollideInfo(c.start, c.end), info, &centre, &normal, &distance), c.hit);
        // The distance counts only on a hit; after a miss its value is not checked.
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4f);
        }
    }
}

// Each call fills the caller's own record: a second handler asked while the first is in
// use leaves the first as it was.
TEST(eSphereShapeTest, HandlersAreTheCallersOwnAndNest)
{
    const Sphere sphere(0.5f);
    const Sphere other(2.0f);
    eCollisionHandlerVolume outer;
    // Given a movement, the record holds the sphere at its start, (1, 2, 3), and not at its end.
    ASSERT_TRUE(sphere.GetCollisionHandler(mCollideInfo(mVec3(1, 2, 3), mVec3(4, 2, 3)), &outer));
    eCollisionHandlerVolume inner;
    ASSERT_TRUE(other.GetCollisionHandler(mVec3(7, 8, 9), &inner));
    // Looked at only after the second call, since storage shared between the two would by now hold
    // (7, 8, 9) and radius 2.
    ASSERT_EQ(outer.sphereCount, 1);
    EXPECT_TRUE(VecNear(outer.spheres[0].GetCenter(), mVec3(1, 2, 3)));
    EXPECT_EQ(outer.spheres[0].GetRadius(), 0.5f);
    ASSERT_EQ(inner.sphereCount, 1);
    EXPECT_TRUE(VecNear(inner.spheres[0].GetCenter(), mVec3(7, 8, 9)));
    EXPECT_EQ(inner.spheres[0].GetRadius(), 2.0f);
}

} // namespace
