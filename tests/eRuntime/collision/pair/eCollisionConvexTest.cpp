/*
 * Checks the generic convex collision test: separating axes for shapes apart, and the penetration
 * normal and depth for shapes that overlap. ConvexPenetration runs the search for a pair and holds
 * overlap, normal and depth; other tests call eCollision or the shapes' own Collide. Answers are
 * judged mainly by projecting both shapes onto an axis and comparing intervals, so they needn't
 * match one particular path through the algorithm. The closing tests cover the helpers for a
 * single axis, triangle bounds and triangle sides with numbers that can be worked out by hand.
 */
#include "eRuntime/collision/eCollision.h"

#include "collision/pair/ConvexPenetration.h"
#include "collision/shape/ShapeTestSupport.h"

#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mTriangle.h"

#include <cmath>

namespace {

constexpr int kIterations = eCollision::kConvexIterations;

bool IsFinite(const mVec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Interval {
    float min = 0.0f;
    float max = 0.0f;
};

// Callers pass axes of unit length, so differences between two intervals are plain distances.
Interval Project(const eShape& shape, const mVec3& axis, const mOCS& frame)
{
    Interval interval;
    shape.GetProjectedMinMax(axis, frame, &interval.min, &interval.max);
    return interval;
}

// How far a moved along −normal by depth still reaches into b along normal: about 0 for a
// true way out of the overlap.
float GapAfterPush(const eShape& a, const eShape& b, const mOCS& frameA, const mOCS& frameB, const mVec3& normal,
                   float depth)
{
    // Two unit spheres with centres 1.5 apart give a.max = 1 and b.min = 0.5; a depth of 0.5 makes
    // this 0.5 - (1 - 0.5) = 0. A negative result means the depth is too small to part them along
    // the normal, a positive one that it is larger than needed.
    return Project(b, normal, frameB).min - (Project(a, normal, frameA).max - depth);
}

// The expected depths below follow from these sizes, a sphere of radius 1 and a cube of side 1, so
// changing one changes the numbers in the tests.
class eCollisionConvexTest : public testing::Test {
protected:
    eCollisionConvexTest()
    {
        m_sphere.SetRadius(1.0f);
        m_box.SetHalfExtents(mVec3(0.5f, 0.5f, 0.5f));
        m_cylinder.SetSize(0.5f, 1.0f);
    }

    eSphereShape m_sphere {nullptr};
    eBoxShape m_box {nullptr};
    eCylinderShape m_cylinder {nullptr};
};

TEST_F(eCollisionConvexTest, OverlappingSpheresGiveTheCentreLineAndTheOverlap)
{
    // The radii add up to 2 and the centres are 1.5 apart, which leaves an overlap of 0.5 along x.
    // The normal points from the first shape to the second.
    const ConvexPenetration p(m_sphere, m_sphere, Frame(mVec3(0, 0, 0)), Frame(mVec3(1.5f, 0, 0)));
    ASSERT_TRUE(p.overlap);
    EXPECT_TRUE(VecNear(p.normal, mVec3(1, 0, 0), 1e-3f));
    EXPECT_NEAR(p.depth, 0.5f, 1e-4f);
}

TEST_F(eCollisionConvexTest, BoxesApartGiveAnAxisThatSeparatesThem)
{
    const mOCS frameA = Frame(mVec3(0, 0, 0));
    // The quarter turn about x leaves the cube's x extent alone: 2.5 to 3.5 against -0.5 to 0.5, a
    // clear gap.
    const mOCS frameB = QuarterAboutX(mVec3(3, 0.4f, -0.2f));
    mVec3 axis;
    ASSERT_TRUE(eCollision::GetSeperationAxis(&m_box, &m_box, frameA, frameB, &axis));
    // The axis may come back with any length, and in either direction, which is why both orders of
    // the intervals are accepted below.
    axis.Normalize();
    const Interval a = Project(m_box, axis, frameA);
    const Interval b = Project(m_box, axis, frameB);
    EXPECT_TRUE(b.max < a.min || a.max < b.min);

    eCollisionContactInfo info;
    EXPECT_FALSE(eCollision::GenericConvexCollide(&m_box, &m_box, frameA, frameB, &info));
    mVec3 stored;
    // A miss must still leave an axis in the record, this time already of unit length, and no
    // contacts.
    ASSERT_TRUE(info.GetSeperationAxis(&stored));
    EXPECT_NEAR(stored.Length(), 1.0f, 1e-5f);
    EXPECT_EQ(info.GetNumContacts(), 0);
}

// Turned boxes sunk into each other: the answer is a true way out, and no other face
// normal of the two boxes is shallower.
TEST_F(eCollisionConvexTest, EpaFindsTheShallowestWayOutOfTurnedBoxes)
{
    const mOCS frameA = Frame(mVec3(0, 0, 0));
    mBasis turned;
    turned.SetAxisAngle(mVec3(0.26726124f, 0.5345225f, 0.8017837f), 30.0f);
    const mOCS frameB(mVec3(0.6f, 0.3f, 0.1f), turned);
    const ConvexPenetration p(m_box, m_box, frameA, frameB);
    ASSERT_TRUE(p.overlap);
    EXPECT_NEAR(p.normal.Length(), 1.0f, 1e-5f);
    EXPECT_NEAR(GapAfterPush(m_box, m_box, frameA, frameB, p.normal, p.depth), 0.0f, 1e-4f);
    for (const mOCS* frame : {&frameA, &frameB}) {
        for (int row = 0; row < 3; ++row) {
            for (const float sign : {1.0f, -1.0f}) {
                mVec3 axis;
                axis.Scale(frame->basis[row], sign);
                // The left side is how far the first box would have to move against this axis to
                // come clear. The true answer is the smallest such distance over all directions,
                // so none of the 12 face directions may be below it.
                EXPECT_GE(Project(m_box, axis, frameA).max - Project(m_box, axis, frameB).min, p.depth - 1e-4f);
            }
        }
    }
}

// A sphere whose point support runs a whole GJK and EPA of another pair before it answers:
// an EPA nested inside another must not disturb the outer one's polytope.
class eNestingSphere : public eSphereShape {
public:
    // Keeps a reference to the inner shape, which must therefore outlive this sphere. The radius
    // isn't set here, so the test sets it to match the plain sphere.
    eNestingSphere(const eShape& inner, const mOCS& innerFrame) : eSphereShape(nullptr), m_inner(inner), m_frame(innerFrame)
    {
    }
    using eSphereShape::GetSupport;
    // The nested result is thrown away; only its side effects on shared working storage could
    // matter. The using declaration above keeps the base's other GetSupport overloads visible,
    // which this override would otherwise hide.
    void GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const override
    {
        const ConvexPenetration inner(m_inner, m_inner, Frame(mVec3(0, 0, 0)), m_frame);
        static_cast<void>(inner);
        eSphereShape::GetSupport(direction, frame, outPoint);
    }

private:
    const eShape& m_inner;
    mOCS m_frame;
};

TEST_F(eCollisionConvexTest, AnEpaInsideAnotherLeavesTheOuterAnswerAlone)
{
    // The offsets are all below 1, so the two inner cubes overlap and the nested run has a
    // penetration to work out.
    eNestingSphere nesting(m_box, Frame(mVec3(0.3f, 0.7f, 0.2f)));
    nesting.SetRadius(1.0f);
    mBasis turned;
    turned.SetAxisAngle(mVec3(0, 0.70710678f, 0.70710678f), 40.0f);
    const mOCS frameB(mVec3(0.9f, 0.4f, 0.3f), turned);
    const ConvexPenetration plain(m_sphere, m_box, Frame(mVec3(0, 0, 0)), frameB);
    const ConvexPenetration nested(nesting, m_box, Frame(mVec3(0, 0, 0)), frameB);
    ASSERT_TRUE(plain.overlap);
    ASSERT_TRUE(nested.overlap);
    // A tolerance of zero is fair here: both runs ask for the same support points, so even a
    // difference in the last bit means that the inner run disturbed the outer one.
    EXPECT_TRUE(VecNear(nested.normal, plain.normal, 0.0f));
    EXPECT_EQ(nested.depth, plain.depth);
}

// Simplices that hold no polytope (flat, or one point four times) answer a finite unit
// normal that is a true way out, never a NaN.
TEST_F(eCollisionConvexTest, AFlatSimplexFallsBackToTheShallowestAxisTried)
{
    const mOCS frameA = Frame(mVec3(0, 0, 0));
    // The cubes overlap by 0.8 in x, 0.9 in y and 0.1 in z, so the shallowest way out is +z with
    // depth 0.1, which the simplex can't supply.
    const mOCS frameB = Frame(mVec3(0.2f, 0.1f, 0.9f));
    const mVec3 flat[4] = {mVec3(1, 0, 0), mVec3(0, 1, 0), mVec3(-1, -1, 0), mVec3(0.5f, -0.5f, 0)};
    const mVec3 point[4] = {mVec3(0.1f, 0, 0), mVec3(0.1f, 0, 0), mVec3(0.1f, 0, 0), mVec3(0.1f, 0, 0)};
    for (const mVec3* simplex : {flat, point}) {
        // Starting from NaN makes an output that was never written fail the finite checks.
        mVec3 normal(NAN, NAN, NAN);
        float depth = NAN;
        eCollision::EPA(&m_box, &m_box, frameA, frameB, simplex, &normal, &depth, kIterations, 0, nullptr, nullptr);
        ASSERT_TRUE(IsFinite(normal));
        ASSERT_TRUE(std::isfinite(depth));
        EXPECT_NEAR(normal.Length(), 1.0f, 1e-5f);
        EXPECT_TRUE(VecNear(normal, mVec3(0, 0, 1), 1e-5f));
        EXPECT_NEAR(depth, 0.1f, 1e-5f);
    }
}

// The generic test's normals run from its second shape to its first; reached through the
// shapes' slots, a cylinder first gives normals from the cylinder to its partner.
TEST_F(eCollisionConvexTest, ACylinderFirstGivesNormalsTowardItsPartner)
{
    const mOCS cylinderFrame = Frame(mVec3(0, 0, 0));
    const mOCS boxFrame = Frame(mVec3(0.9f, 0.1f, 0.2f));
    for (const eShape* partner : {static_cast<const eShape*>(&m_box), static_cast<const eShape*>(&m_sphere)}) {
        eCollisionContactInfo info;
        ASSERT_TRUE(m_cylinder.Collide(partner, 0, 0, cylinderFrame, boxFrame, &info));
        ASSERT_GT(info.GetNumContacts(), 0);
        for (int i = 0; i < info.GetNumContacts(); ++i) {
            // The partner sits at x = 0.9, so normals from the cylinder point mostly along +x.
            // With the shapes exchanged below, the same contact must point along -x.
            EXPECT_GT(info.GetContact(i)->normal.x, 0.9f);
            EXPECT_GT(info.GetContact(i)->depth, 0.0f);
        }
        eCollisionContactInfo reversed;
        const eShape* const cylinder = &m_cylinder;
        ASSERT_TRUE(partner->Collide(cylinder, 0, 0, boxFrame, cylinderFrame, &reversed));
        ASSERT_GT(reversed.GetNumContacts(), 0);
        EXPECT_LT(reversed.GetContact(0)->normal.x, -0.9f);
    }
}

TEST(eCollisionConvexAxisTest, TestSeperationAxisKeepsTheShallowerOverlap)
{
    struct Case {
        const char* name;
        float minB, maxB;
        float depthBefore;
        bool overlap;
        float depthAfter;
        float normalX;
    };
    // The first interval is 0 to 1 and the axis has length 2. Touching counts as an overlap of 0.
    // For -0.8 to 0.2 the ways out are 1.8 and 0.2; the smaller wins and flips the normal to -2.
    // Normals that replace the best keep the axis's length, and a separated or deeper axis leaves
    // depth and normal as they were.
    const Case cases[] = {
        {"touching", 1.0f, 2.0f, 10.0f, true, 0.0f, 2.0f},
        {"apart", 1.1f, 2.0f, 10.0f, false, 10.0f, 0.0f},
        {"deeper than the best", 0.5f, 1.5f, 0.1f, true, 0.1f, 0.0f},
        {"pushed back", -0.8f, 0.2f, 10.0f, true, 0.2f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float depth = c.depthBefore;
        mVec3 normal(0.0f);
        eCollisionContactInfo info;
        EXPECT_EQ(eCollision::TestSeperationAxis(0.0f, 1.0f, c.minB, c.maxB, mVec3(2, 0, 0), &depth, &normal, &info,
            true), c.overlap);
        EXPECT_FLOAT_EQ(depth, c.depthAfter);
        EXPECT_FLOAT_EQ(normal.x, c.normalX);
        mVec3 axis;
        // Only a separated pair writes an axis to the record, and that one is scaled to unit
        // length.
        EXPECT_EQ(info.GetSeperationAxis(&axis), !c.overlap);
        if (!c.overlap) {
            EXPECT_TRUE(VecNear(axis, mVec3(1, 0, 0)));
        }
    }
}

TEST(eCollisionConvexAxisTest, TriangleBoundsAndSidesOfTriangles)
{
    const mVec3 triangle[3] = {mVec3(0, 0, 0), mVec3(1, 0, 0), mVec3(0, 1, 0)};
    // Only the triangle's bounds are compared, and touching counts: this box meets them at (1, 1,
    // 0), a point the triangle itself, with x + y at most 1, doesn't reach.
    EXPECT_TRUE(eCollision::AABBContainsTriangle(triangle, mBox(mVec3(1, 1, 0), mVec3(2, 2, 1))));
    EXPECT_TRUE(eCollision::AABBContainsTriangle(triangle, mBox(mVec3(-5, -5, -5), mVec3(5, 5, 5))));
    EXPECT_TRUE(eCollision::AABBContainsTriangle(triangle, mBox(mVec3(0.2f, 0.2f, -0.1f), mVec3(0.3f, 0.3f, 0.1f))));
    EXPECT_FALSE(eCollision::AABBContainsTriangle(triangle, mBox(mVec3(0, 0, 0.01f), mVec3(1, 1, 1))));
    EXPECT_FALSE(eCollision::AABBContainsTriangle(triangle, mBox(mVec3(1.01f, 0, 0), mVec3(2, 1, 0))));

    mPlane plane;
    // The winding 0, 1, 2 gives the normal +z, so a frame whose origin is at z = -1 is behind the
    // triangle and one at z = 1 is not.
    EXPECT_TRUE(eCollision::IsBehindTriangle(triangle, Frame(mVec3(0.2f, 0.2f, -1)), &plane));
    EXPECT_TRUE(VecNear(plane.GetNormal(), mVec3(0, 0, 1)));
    EXPECT_FALSE(eCollision::IsBehindTriangle(triangle, Frame(mVec3(0.2f, 0.2f, 1)), &plane));
}

} // namespace
