/*
 * Checks the cylinder shape, which stands along its local z axis and is sized by a radius and a
 * half height. Bounds, supports, mass and rolling are compared with the values of the true round
 * solid. A cylinder read from a file also has a ten-sided hull prism, and the last test sends a
 * ray cast and a submerged volume through it. There the expected values allow for the prism being
 * slightly smaller than the round body.
 */
#include "eRuntime/collision/shape/eCylinderShape.h"

#include "ShapeTestSupport.h"

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// A cylinder built as the engine's temporaries are: its size set directly.
struct Cylinder : eCylinderShape {
    explicit Cylinder(float radius, float halfHeight) : eCylinderShape(nullptr) { SetSize(radius, halfHeight); }
};

// Lying along world −y: the discs stand in the x–z plane.
TEST(eCylinderShapeTest, BoundsAndProjectionReachTheRims)
{
    const Cylinder cylinder(1.0f, 2.0f);
    mBox box;
    // The quarter turn lays the axis along y, so the half height 2 becomes the reach in y while
    // the radius 1 is the reach in x and z.
    cylinder.GetAABB(&box, QuarterAboutX(mVec3(0, 0, 0)));
    EXPECT_TRUE(VecNear(box.min, mVec3(-1, -2, -1)));
    EXPECT_TRUE(VecNear(box.max, mVec3(1, 2, 1)));

    const float s = std::sqrt(0.5f);
    float low = 0.0f;
    float high = 0.0f;
    // The axis adds 2 · 0.707 = 1.414 and the rim 1 · 0.707, so high is about 2.121. With the
    // frame at the origin the interval is symmetric.
    cylinder.GetProjectedMinMax(mVec3(s, 0, s), Frame(mVec3(0, 0, 0)), &low, &high);
    EXPECT_NEAR(high, 2 * s + s, kShapeTolerance) << "cap centre plus the rim's reach across the axis";
    EXPECT_NEAR(low, -high, kShapeTolerance);
}

TEST(eCylinderShapeTest, PointSupport)
{
    const Cylinder cylinder(1.0f, 2.0f);
    const mOCS frame = Frame(mVec3(0, 0, 5));
    struct Case {
        const char* name;
        mVec3 direction;
        mVec3 point;
    };
    // The caps lie at z = 5 + 2 = 7 and 5 − 2 = 3. Straight along the axis the whole rim is
    // equally far and there is no sideways part to normalise, so a fixed rim point on local x is
    // the answer. In the oblique case the sideways part (0, 0.6) normalises to (0, 1).
    const Case cases[] = {
        {"along the axis: a rim point on local x", mVec3(0, 0, 1), mVec3(1, 0, 7)},
        {"against the axis", mVec3(0, 0, -1), mVec3(1, 0, 3)},
        {"oblique", mVec3(0, 0.6f, -0.8f), mVec3(0, 1, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mVec3 point;
        cylinder.GetSupport(c.direction, frame, &point);
        EXPECT_TRUE(VecNear(point, c.point));
    }
}

TEST(eCylinderShapeTest, SupportFeatureIsACapARimPointOrTheSide)
{
    const Cylinder cylinder(1.0f, 2.0f);
    const mOCS frame = Frame(mVec3(0, 0, 5));

    eCollisionSupport cap;
    // Unlike the point support, the feature lies against the direction, so +z yields the lower
    // cap.
    cylinder.GetSupport(mVec3(0, 0, 1), frame, &cap);
    EXPECT_EQ(cap.kind, eCollisionSupport::kCircle);
    EXPECT_EQ(cap.faceId, 1) << "the −z cap lies against +z";
    EXPECT_TRUE(VecNear(cap.circleFrame.origin, mVec3(0, 0, 3)));
    EXPECT_EQ(cap.circleRadius, 1.0f);
    cylinder.GetSupport(mVec3(0, 0, -1), frame, &cap);
    EXPECT_EQ(cap.faceId, 0);
    EXPECT_TRUE(VecNear(cap.circleFrame.origin, mVec3(0, 0, 7)));

    eCollisionSupport rim;
    // A slanted direction touches the rim at one point: opposite to +y on the lower cap, which
    // gives y = −1 and z = 3.
    cylinder.GetSupport(mVec3(0, 0.6f, 0.8f), frame, &rim);
    EXPECT_EQ(rim.kind, eCollisionSupport::kPoint);
    ASSERT_EQ(rim.numVertices, 1);
    EXPECT_TRUE(VecNear(rim.vertices[0], mVec3(0, -1, 3)));

    eCollisionSupport side;
    // Square to the axis the cylinder touches along a whole line, reported as an edge whose upper
    // end comes first.
    cylinder.GetSupport(mVec3(1, 0, 0), frame, &side);
    EXPECT_EQ(side.kind, eCollisionSupport::kEdge);
    ASSERT_EQ(side.numVertices, 2);
    EXPECT_TRUE(VecNear(side.vertices[0], mVec3(-1, 0, 7)));
    EXPECT_TRUE(VecNear(side.vertices[1], mVec3(-1, 0, 3)));
    EXPECT_EQ(side.edgeFlags, 255u);
}

TEST(eCylinderShapeTest, MassPropertiesAndRolling)
{
    const Cylinder cylinder(1.0f, 2.0f);
    EXPECT_NEAR(cylinder.GetVolume(), std::numbers::pi_v<float> * 4.0f, 1e-5f);
    mVec3 inertia;
    // About the axis m·r²/2 = 12 / 2 = 6; across it m·(3r² + height²)/12 = 12 · (3 + 16) / 12 =
    // 19, where the height is twice the half height.
    cylinder.GetInertialTensor(12.0f, &inertia);
    EXPECT_TRUE(VecNear(inertia, mVec3(19, 19, 6), 1e-4f));
    float radius = 0.0f;
    EXPECT_TRUE(cylinder.NeedsRollingFriction(&radius));
    EXPECT_EQ(radius, 1.0f);
    EXPECT_FALSE(cylinder.CanSweep());
}

TEST(eCylinderShapeTest, CopiesTakeTheSizeAndNoHullOfTheSource)
{
    // The pool is declared ahead of the copy made with it, so it is destroyed after that copy.
    cDynamicMemPool pool("cylinder tests", 64 * 1024, 0);
    eCylinderShape cylinder(nullptr);
    cylinder.SetSize(0.5f, 3.0f);
    std::unique_ptr<cBase> copy(cylinder.Copy(&pool, nullptr));
    ASSERT_NE(copy, nullptr);
    const auto& copied = static_cast<const eCylinderShape&>(*copy);
    EXPECT_EQ(copied.GetRadius(), 0.5f);
    EXPECT_EQ(copied.GetHalfHeight(), 3.0f);
    EXPECT_EQ(copied.GetBoundingRadius(), cylinder.GetBoundingRadius());
    EXPECT_EQ(copied.GetHull(), nullptr);
}

// A read cylinder answers casts, contacts and the volume under a plane through its prism.
class eCylinderShapeFileTest : public ShapeFileFixture {};

TEST_F(eCylinderShapeFileTest, AReadCylinderAnswersThroughItsPrism)
{
    eCylinderShape written(nullptr);
    written.SetSize(1.0f, 2.0f);
    eCylinderShape cylinder(nullptr);
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { written.Write(file); },
        [&](cFile& file) { return cylinder.Read(file, &m_pool); }));
    // The checks below go through this pointer, so a missing prism has to end the test here.
    ASSERT_NE(cylinder.GetHull(), nullptr);
    EXPECT_EQ(cylinder.GetHull()->GetVertexCount(), 20);
    EXPECT_EQ(cylinder.GetBoundingRadius(), cylinder.GetHull()->GetBoundingRadius());

    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    // The top cap lies at z = 2, so a ray from 5 travels 3. The prism's caps are flat at the
    // cylinder's own height, which makes this exact.
    ASSERT_TRUE(cylinder.CastRay(mRay(mVec3(0, 0, 5), mVec3(0, 0, -1), 10.0f), info, &point, &normal, &distance));
    EXPECT_NEAR(distance, 3.0f, kShapeTolerance);
    eDragAreaUtil drag;
    float volume = 0.0f;
    mVec3 centre;
    // A plane at z = 10 is above the whole body, so the full prism counts. A regular decagon
    // inside a circle of radius 1 has area 5 · sin 36° ≈ 2.94 against π, about 0.935 of it, and
    // that is why the limit is 0.9.
    cylinder.GetVolumeUnderPlane(&drag, mPlane(mVec3(0, 0, 1), 10.0f), Frame(mVec3(0, 0, 0)), &volume, &centre);
    EXPECT_NEAR(volume, cylinder.GetHull()->GetVolume(), 1e-4f);
    EXPECT_GT(volume, 0.9f * cylinder.GetVolume());
}

} // namespace
