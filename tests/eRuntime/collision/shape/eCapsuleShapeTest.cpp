/*
 * Compares the capsule's bounds, supports, mass, submerged volume, casts and handler spheres with
 * values worked out by hand. The two numbers given to Capsule are its radius r and half the length
 * h of its straight part along local z, so it reaches h + r from its centre along the axis and r
 * across it. The tests share no state; each builds its capsule and places it with a frame where
 * the query takes one.
 */
#include "eRuntime/collision/shape/eCapsuleShape.h"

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

// Lying along world −y (local z turned a quarter about x), centred at (1, 2, 3).
TEST(eCapsuleShapeTest, BoundsProjectionAndPointSupportOfALyingCapsule)
{
    const Capsule capsule(0.5f, 2.0f);
    const mOCS frame = QuarterAboutX(mVec3(1, 2, 3));
    mBox box;
    capsule.GetAABB(&box, frame);
    // Along y the reach is 2 + 0.5, giving 2 ± 2.5; across the axis it is the radius alone, giving
    // 1 ± 0.5 and 3 ± 0.5.
    EXPECT_TRUE(VecNear(box.min, mVec3(0.5f, -0.5f, 2.5f)));
    EXPECT_TRUE(VecNear(box.max, mVec3(1.5f, 4.5f, 3.5f)));

    float low = 0.0f;
    float high = 0.0f;
    capsule.GetProjectedMinMax(mVec3(0, 1, 0), frame, &low, &high);
    EXPECT_NEAR(low, -0.5f, kShapeTolerance);
    EXPECT_NEAR(high, 4.5f, kShapeTolerance);

    mVec3 point;
    // This form returns the point farthest along the direction, while the form filling an
    // eCollisionSupport, tested next, returns the feature on the opposite side.
    capsule.GetSupport(mVec3(0, -1, 0), frame, &point);
    EXPECT_TRUE(VecNear(point, mVec3(1, -0.5f, 3))) << "the end along the direction";
}

TEST(eCapsuleShapeTest, SupportFeatureIsAnEndPointOrTheSide)
{
    const Capsule capsule(0.5f, 2.0f);
    const mOCS frame = Frame(mVec3(0, 0, 10));

    eCollisionSupport alongAxis;
    // The direction is +z, so the feature is the low end: 10 - (2 + 0.5) = 7.5.
    capsule.GetSupport(mVec3(0, 0, 1), frame, &alongAxis);
    EXPECT_EQ(alongAxis.kind, eCollisionSupport::kPoint);
    EXPECT_EQ(alongAxis.numVertices, 1);
    EXPECT_TRUE(VecNear(alongAxis.vertices[0], mVec3(0, 0, 7.5f))) << "the low end, against the direction";

    eCollisionSupport across;
    // Square to the axis both ends are equally far, so the answer is the line between them. It
    // lies on the side against the direction, at x = -0.5, and spans only the straight part, z =
    // 10 ± 2.
    capsule.GetSupport(mVec3(1, 0, 0), frame, &across);
    EXPECT_EQ(across.kind, eCollisionSupport::kEdge);
    ASSERT_EQ(across.numVertices, 2);
    EXPECT_EQ(across.featureIds[0], 0);
    EXPECT_EQ(across.featureIds[1], 1);
    EXPECT_TRUE(VecNear(across.vertices[0], mVec3(-0.5f, 0, 12)));
    EXPECT_TRUE(VecNear(across.vertices[1], mVec3(-0.5f, 0, 8)));
    EXPECT_EQ(across.edgeFlags, eCollisionSupport::kAllEdges);
}

TEST(eCapsuleShapeTest, MassPropertiesShareTheMassByVolume)
{
    const float r = 0.5f;
    const float h = 1.0f;
    const Capsule capsule(r, h);
    const float cylinder = std::numbers::pi_v<float> * r * r * 2 * h;
    // The factor is 4π/3: the two end caps together make one full sphere.
    const float spheres = 4.1887903f * r * r * r;
    EXPECT_NEAR(capsule.GetVolume(), cylinder + spheres, 1e-5f);

    const float mass = 6.0f;
    const float mc = mass * cylinder / (cylinder + spheres);
    const float ms = mass - mc;
    mVec3 inertia;
    capsule.GetInertialTensor(mass, &inertia);
    // The cylinder's length is 2h, so its usual length² term becomes 4h². The caps enter as a
    // single sphere at the centre.
    const float across = mc / 12 * (4 * h * h + 3 * r * r) + 0.4f * ms * r * r;
    EXPECT_TRUE(VecNear(inertia, mVec3(across, across, 0.5f * mc * r * r + 0.4f * ms * r * r)));

    float radius = 0.0f;
    EXPECT_TRUE(capsule.NeedsRollingFriction(&radius));
    EXPECT_EQ(radius, r);
    EXPECT_TRUE(capsule.CanSweep());
}

// Answered on the enclosing box (r, r, h + r): its volume when under, half of it when
// half under.
TEST(eCapsuleShapeTest, VolumeUnderPlaneIsTheEnclosingBoxs)
{
    const Capsule capsule(0.5f, 1.0f);
    const mPlane water(mVec3(0, 0, 1), 0.0f);
    eDragAreaUtil drag;
    float volume = 0.0f;
    mVec3 centre;
    // The top of the capsule is at -5 + 1.5 = -3.5, so the whole box of 1 by 1 by 3 is under.
    capsule.GetVolumeUnderPlane(&drag, water, Frame(mVec3(0, 0, -5)), &volume, &centre);
    EXPECT_NEAR(volume, 1.0f * 1.0f * 3.0f, 1e-5f);
    capsule.GetVolumeUnderPlane(&drag, water, Frame(mVec3(0, 0, 0)), &volume, &centre);
    EXPECT_NEAR(volume, 1.5f, 1e-5f);
    // The lower half of the box runs from -1.5 to 0, and its middle is at -0.75.
    EXPECT_TRUE(VecNear(centre, mVec3(0, 0, -0.75f)));
}

TEST(eCapsuleShapeTest, Casts)
{
    const Capsule capsule(0.5f, 2.0f);
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    // At z = 1 the ray meets the straight part, so it stops at x = -0.5 after 4.5 with a normal
    // square to the axis.
    EXPECT_TRUE(capsule.CastRay(mRay(mVec3(-5, 0, 1), mVec3(1, 0, 0), 10.0f), info, &point, &normal, &distance));
    EXPECT_TRUE(VecNear(point, mVec3(-0.5f, 0, 1)));
    EXPECT_TRUE(VecNear(normal, mVec3(-1, 0, 0)));
    EXPECT_NEAR(distance, 4.5f, kShapeTolerance);
    EXPECT_TRUE(capsule.CastRay(mRay(mVec3(0, 0, 10), mVec3(0, 0, -1), 20.0f), info, &point, &normal, &distance));
    EXPECT_NEAR(distance, 7.5f, kShapeTolerance) << "the end cap";
    // A ray that starts inside the capsule reports no hit, even though it leaves through the side.
    EXPECT_FALSE(capsule.CastRay(mRay(mVec3(0, 0, 1.5f), mVec3(1, 0, 0), 10.0f), info, &point, &normal, &distance));

    mVec3 centre;
    // The centre stops where the two radii meet, at x = 0.5 + 1, so it has travelled 3.5.
    EXPECT_TRUE(capsule.CastSphere(mSphere(mVec3(5, 0, 0), 1.0f), mCollideInfo(mVec3(5, 0, 0), mVec3(-5, 0, 0)),
        info, &centre, &normal, &distance));
    EXPECT_NEAR(distance, 3.5f, 1e-4f);
}

// The handler's segment stands along world z through the position whatever the frame,
// with its row of spheres; each call fills the caller's own record.
TEST(eCapsuleShapeTest, HandlersStandUprightAndNest)
{
    Capsule capsule(0.5f, 0.5f);
    capsule.SetLocalFrame(QuarterAboutX(mVec3(0, 0, 0))); // lying: the handler still stands
    eCollisionHandlerVolume outer;
    ASSERT_TRUE(capsule.GetCollisionHandler(mVec3(1, 2, 3), &outer));
    const Capsule other(0.3f, 0.9f);
    eCollisionHandlerVolume inner;
    // Given a sweep, the handler stands at the sweep's start and not at its end, so the row below
    // is centred on the origin.
    ASSERT_TRUE(other.GetCollisionHandler(mCollideInfo(mVec3(0, 0, 0), mVec3(5, 0, 0)), &inner));

    EXPECT_TRUE(VecNear(outer.segment.a, mVec3(1, 2, 2.5f)));
    EXPECT_TRUE(VecNear(outer.segment.b, mVec3(1, 2, 3.5f)));
    EXPECT_EQ(outer.segment.radius, 0.5f);
    // The row holds trunc((2 · 0.5 + 1) / (1.2 · 0.5)) = trunc(3.33) = 3 spheres.
    ASSERT_EQ(outer.sphereCount, 3);
    const float outerZ[] = {2.5f, 3.0f, 3.5f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(VecNear(outer.spheres[k].GetCenter(), mVec3(1, 2, outerZ[k])));
        EXPECT_EQ(outer.spheres[k].GetRadius(), 0.5f);
    }
    // Here the quotient is 2.4 / 0.36 = 6.67, which is cut to the maximum of 4. Four centres over
    // a length of 1.8 are 0.6 apart.
    ASSERT_EQ(inner.sphereCount, 4);
    const float innerZ[] = {-0.9f, -0.3f, 0.3f, 0.9f};
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(VecNear(inner.spheres[k].GetCenter(), mVec3(0, 0, innerZ[k])));
    }
}

} // namespace
