/*
 * Checks a single-sided right triangle against the shape interface: bounds, projection, support
 * point and feature, ray cast, and the queries a flat shape has no real answer for. Each test
 * builds its own Triangle and passes a frame. Only GetAABB moves its answer by that frame, while
 * projection and support stay in the triangle's own space, so a caller has to bring the direction
 * in and the result out itself.
 */
#include "eRuntime/collision/shape/eTriangleShape.h"

#include "ShapeTestSupport.h"

#include "eRuntime/collision/eCollisionInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eDragAreaUtil.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mRay.h"

#include <cmath>

namespace {

// The right triangle (0, 0, 0), (2, 0, 0), (0, 2, 0) in z = 0, its normal +z.
struct Triangle : eTriangleShape {
    explicit Triangle(uint32_t edgeFlags = 7) : eTriangleShape(nullptr)
    {
        SetVertices(mVec3(0, 0, 0), mVec3(2, 0, 0), mVec3(0, 2, 0));
        SetEdgeFlags(edgeFlags);
    }
};

TEST(eTriangleShapeTest, OnlyTheBoundsApplyTheFrame)
{
    const Triangle triangle;
    const mOCS frame = Frame(mVec3(10, 0, 0));
    mBox box;
    triangle.GetAABB(&box, frame);
    EXPECT_TRUE(VecNear(box.min, mVec3(10, 0, 0)));
    EXPECT_TRUE(VecNear(box.max, mVec3(12, 2, 0)));

    float low = 0.0f;
    float high = 0.0f;
    triangle.GetProjectedMinMax(mVec3(1, 0, 0), frame, &low, &high);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 2.0f);
    mVec3 point;
    // The dot products with the three vertices are 0, 1.2 and 1.6, so vertex 2 wins. Along +z,
    // below, all three are 0 and vertex 0 is kept.
    triangle.GetSupport(mVec3(0.6f, 0.8f, 0), frame, &point);
    EXPECT_TRUE(VecNear(point, mVec3(0, 2, 0)));
    triangle.GetSupport(mVec3(0, 0, 1), frame, &point);
    EXPECT_TRUE(VecNear(point, mVec3(0, 0, 0))) << "ties go to the lower index";
}

TEST(eTriangleShapeTest, SupportFeatureIsTheTriangleAnEdgeOrAVertex)
{
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* name;
        mVec3 direction;
        int kind;
        int firstId;
        int secondId;
        uint32_t edgeFlags;
    };
    // An edge is reported when the direction is perpendicular to it, not when it lies farthest
    // along it: (0, 0.6, 0.8) gives edge 0 although vertex 2 has the largest dot product. The
    // oblique direction gives 0.96, 0.24 and -1.2 against the three edges, none near zero, so a
    // point results.
    const Case cases[] = {
        {"facing", mVec3(0, 0, -1), eCollisionSupport::kTriangle, 0, 1, 5},
        {"square to edge 0", mVec3(0, 0.6f, 0.8f), eCollisionSupport::kEdge, 1, 0, 1},
        {"square to edge 1", mVec3(s, s, 0), eCollisionSupport::kEdge, 2, 1, 0},
        {"square to edge 2", mVec3(-1, 0, 0), eCollisionSupport::kEdge, 0, 2, 4},
        {"oblique", mVec3(0.48f, 0.6f, 0.64f), eCollisionSupport::kPoint, 0, -1, 0},
    };
    // 0xFD has bit 1 clear. The whole triangle then reports 0xFD & 7 = 5, and a single edge
    // reports just its own bit: 1, 0 and 4 for edges 0, 1 and 2.
    const Triangle triangle(0xFD); // edge 1 not allowed
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eCollisionSupport feature;
        // A junk value, so that an edge or triangle result which failed to write its flags would
        // show.
        feature.edgeFlags = 0xABCDu;
        triangle.GetSupport(c.direction, Frame(mVec3(5, 5, 5)), &feature);
        EXPECT_EQ(feature.kind, c.kind);
        ASSERT_EQ(feature.numVertices, 3);
        EXPECT_TRUE(VecNear(feature.vertices[1], mVec3(2, 0, 0))) << "the frame is not applied";
        EXPECT_EQ(feature.featureIds[0], c.firstId);
        if (c.secondId >= 0) {
            EXPECT_EQ(feature.featureIds[1], c.secondId);
        }
        if (c.kind != eCollisionSupport::kPoint) {
            EXPECT_EQ(feature.edgeFlags, c.edgeFlags);
        }
    }
}

TEST(eTriangleShapeTest, RaysHitBothSidesAndNothingElseAnswers)
{
    const Triangle triangle;
    const eCollisionInfo info;
    mVec3 point;
    mVec3 normal;
    float distance = 0.0f;
    EXPECT_TRUE(triangle.CastRay(mRay(mVec3(0.5f, 0.5f, 3), mVec3(0, 0, -1), 10.0f), info, &point, &normal, &distance));
    EXPECT_TRUE(VecNear(point, mVec3(0.5f, 0.5f, 0)));
    EXPECT_TRUE(VecNear(normal, mVec3(0, 0, 1)));
    EXPECT_NEAR(distance, 3.0f, kShapeTolerance);
    EXPECT_TRUE(triangle.CastRay(mRay(mVec3(0.5f, 0.5f, -3), mVec3(0, 0, 1), 10.0f), info, &point, &normal, &distance))
        << "the back face";

    eSphereShape sphere(nullptr);
    sphere.SetRadius(1.0f);
    eCollisionContactInfo* const noContacts = nullptr;
    EXPECT_FALSE(triangle.Collide(&sphere, 0, 0, mOCS::Identity(), mOCS::Identity(), noContacts))
        << "never the first shape of a pair";

    EXPECT_EQ(triangle.GetVolume(), 0.0f);
    mVec3 inertia;
    triangle.GetInertialTensor(2.0f, &inertia);
    // A sphere's inertia is 0.4 * mass * radius², so mass 2 and radius -1 give 0.8; squaring hides
    // the sign.
    EXPECT_TRUE(VecNear(inertia, mVec3(0.8f))) << "the sphere's answer on a radius of −1";
    eDragAreaUtil drag;
    // Arbitrary starting values: finding them unchanged afterwards shows that the call writes
    // neither output.
    float volume = 42.0f;
    mVec3 centre(7, 7, 7);
    triangle.GetVolumeUnderPlane(&drag, mPlane(mVec3(0, 0, 1), 10.0f), mOCS::Identity(), &volume, &centre);
    EXPECT_EQ(volume, 42.0f);
    EXPECT_TRUE(VecNear(centre, mVec3(7, 7, 7)));
}

} // namespace
