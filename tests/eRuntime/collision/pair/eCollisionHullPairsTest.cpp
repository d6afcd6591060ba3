#include "eRuntime/collision/eCollision.h"

#include "collision/shape/HullBuilder.h"
#include "collision/shape/ShapeTestSupport.h"

#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eConvexHullShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "mAlgebra/mPlane.h"

#include <cmath>
#include <string>

namespace {

// A unit cube hull (3 face and 3 edge directions: the separating-axis tests run), a random
// hull (many directions: the box and hull–hull tests hand it to the generic test), and the
// primitives.
class eCollisionHullPairsTest : public testing::Test {
protected:
    eCollisionHullPairsTest()
    {
        EXPECT_TRUE(HullBuilder::Make(HullBuilder::Box(mVec3(1, 1, 1)), &m_cube));
        cSetRandomSeed(7, 0);
        EXPECT_TRUE(HullBuilder::Make(HullBuilder::RandomPoints(20, mVec3(1, 1, 1)), &m_random));
        m_box.SetHalfExtents(mVec3(1, 1, 1));
        m_sphere.SetRadius(0.5f);
        m_capsule.SetSize(0.5f, 1.0f);
        m_cylinder.SetSize(0.5f, 1.0f);
        eCollision::ClearCollisionLists();
    }

    eConvexHullShape m_cube {nullptr};
    eConvexHullShape m_random {nullptr};
    eBoxShape m_box {nullptr};
    eSphereShape m_sphere {nullptr};
    eCapsuleShape m_capsule {nullptr};
    eCylinderShape m_cylinder {nullptr};
};

// A sphere resting exactly on the top face touches with depth 0; its normal runs from the
// sphere into the hull, carried to world space by the hull's turned frame.
TEST_F(eCollisionHullPairsTest, ASphereOnAFaceTouchesWithTheFaceNormalNegated)
{
    const mOCS hullFrame = QuarterAboutX(mVec3(0, 0, 0)); // local +z is world −y
    eCollisionContactInfo info;
    ASSERT_TRUE(eCollision::SphereConvexHull(m_sphere, m_cube, Frame(mVec3(0.2f, -1.5f, 0.1f)), hullFrame, &info));
    ASSERT_EQ(info.GetNumContacts(), 1);
    EXPECT_NEAR(info.GetContact(0)->depth, 0.0f, kShapeTolerance);
    EXPECT_TRUE(VecNear(info.GetContact(0)->normal, mVec3(0, 1, 0)));
    EXPECT_EQ(eCollision::GetStat("NP_SphereConvex"), 1);
}

// A miss stores the separating axis in world space: the hull turned a quarter about z, a
// sphere clear of it along world +x.
TEST_F(eCollisionHullPairsTest, AMissStoresTheWorldAxis)
{
    const mOCS hullFrame = Frame(mVec3(0, 0, 0), mVec3(0, 1, 0), mVec3(-1, 0, 0), mVec3(0, 0, 1));
    eCollisionContactInfo info;
    EXPECT_FALSE(eCollision::SphereConvexHull(m_sphere, m_cube, Frame(mVec3(3, 0, 0)), hullFrame, &info));
    mVec3 axis;
    ASSERT_TRUE(info.GetSeperationAxis(&axis));
    EXPECT_NEAR(std::fabs(axis.x), 1.0f, kShapeTolerance);
    EXPECT_EQ(info.GetNumContacts(), 0);
}

// The cube hull against a box gives what the box–box test gives, turned or not.
TEST_F(eCollisionHullPairsTest, ABoxAgainstTheCubeHullMatchesBoxAgainstBox)
{
    mBasis turned;
    turned.SetAxisAngle(mVec3(0.6f, 0.0f, 0.8f), 25.0f);
    const mOCS boxFrame(mVec3(0.3f, 0.2f, 1.7f), turned);
    const mOCS hullFrame = Frame(mVec3(0, 0, 0));
    eCollisionContactInfo hull;
    ASSERT_TRUE(eCollision::BoxConvexHull(m_box, m_cube, boxFrame, hullFrame, &hull));
    eCollisionContactInfo box;
    ASSERT_TRUE(eCollision::BoxBox(m_box, m_box, boxFrame, hullFrame, &box));
    ASSERT_GT(hull.GetNumContacts(), 0);
    EXPECT_EQ(hull.GetNumContacts(), box.GetNumContacts());
    EXPECT_TRUE(VecNear(hull.GetContact(0)->normal, box.GetContact(0)->normal, 1e-4f));
    EXPECT_NEAR(hull.GetContact(0)->depth, box.GetContact(0)->depth, 1e-4f);
    EXPECT_EQ(eCollision::GetStat("NP_BoxConvex"), 1);
}

// More candidate axes than 24 go to the generic test, which counts itself instead.
TEST_F(eCollisionHullPairsTest, ManyAxesGoToTheGenericTest)
{
    ASSERT_GT(m_random.GetFaceNormalCount() + 3 * (m_random.GetEdgeNormalCount() + 1), 24);
    const mOCS frameA = Frame(mVec3(0.5f, 0.3f, 0.2f));
    const mOCS frameB = Frame(mVec3(0, 0, 0));
    eCollisionContactInfo info;
    EXPECT_TRUE(eCollision::BoxConvexHull(m_box, m_random, frameA, frameB, &info));
    EXPECT_TRUE(eCollision::ConvexHullConvexHull(m_random, m_random, frameA, frameB, &info));
    EXPECT_EQ(eCollision::GetStat("NP_BoxConvex"), 0);
    EXPECT_EQ(eCollision::GetStat("NP_ConvexConvex"), 0);
    EXPECT_EQ(eCollision::GetStat("NP_ShapeShape"), 2);
    EXPECT_TRUE(eCollision::ConvexHullConvexHull(m_cube, m_cube, frameA, frameB, &info));
    EXPECT_EQ(eCollision::GetStat("NP_ConvexConvex"), 1);
}

// Through the shapes' slots, in either order, normals run from the first shape to the
// second for every partner of a hull.
TEST_F(eCollisionHullPairsTest, NormalsRunFromTheFirstShapeInEitherOrder)
{
    const mOCS first = Frame(mVec3(0, 0, 0));
    const mOCS second = Frame(mVec3(1.0f, 0.1f, 0.05f));
    const eShape* const partners[] = {&m_box, &m_sphere, &m_capsule, &m_cylinder, &m_cube, &m_random};
    for (const eConvexHullShape* hull : {&m_cube, &m_random}) {
        for (const eShape* partner : partners) {
            SCOPED_TRACE(std::string(partner->GetType()->GetFriendlyName()) +
                (hull == &m_cube ? " and the cube" : " and the random hull"));
            eCollisionContactInfo hullFirst;
            ASSERT_TRUE(hull->Collide(partner, 0, 0, first, second, &hullFirst));
            ASSERT_GT(hullFirst.GetNumContacts(), 0);
            EXPECT_GT(hullFirst.GetContact(0)->normal.x, 0.0f);
            eCollisionContactInfo partnerFirst;
            const eShape* const asShape = hull;
            ASSERT_TRUE(partner->Collide(asShape, 0, 0, first, second, &partnerFirst));
            ASSERT_GT(partnerFirst.GetNumContacts(), 0);
            EXPECT_GT(partnerFirst.GetContact(0)->normal.x, 0.0f);
        }
    }
}

// A capsule across the cube: its axis is parallel to one edge direction, whose cross axis
// is skipped; the end axes still decide, and a full record still reports the hit.
TEST_F(eCollisionHullPairsTest, AFullRecordStillReportsTheHit)
{
    eCollisionContactInfo info;
    eCollisionContact filler {};
    for (int i = 0; i < eCollisionContactInfo::kMaxContacts; ++i) {
        info.AddContact(filler);
    }
    EXPECT_TRUE(eCollision::CapsuleConvexHull(m_capsule, m_cube, Frame(mVec3(0, 0, 1.2f), mVec3(0, 0, 1),
        mVec3(0, 1, 0), mVec3(-1, 0, 0)), Frame(mVec3(0, 0, 0)), &info));
    EXPECT_EQ(info.GetNumContacts(), eCollisionContactInfo::kMaxContacts);
    eCollisionContactInfo apart;
    EXPECT_FALSE(eCollision::CapsuleConvexHull(m_capsule, m_cube, Frame(mVec3(0, 0, 1.6f), mVec3(0, 0, 1),
        mVec3(0, 1, 0), mVec3(-1, 0, 0)), Frame(mVec3(0, 0, 0)), &apart));
}

// The cube hull sunk 0.25 into a large triangle: the plane normal gives the overlap, a
// smaller depth on entry is kept, and a hull lifted clear stores the plane's axis.
TEST_F(eCollisionHullPairsTest, AHullAgainstATriangleKeepsTheShallowestAxis)
{
    const mVec3 corners[3] = {mVec3(-5, -5, 0), mVec3(5, -5, 0), mVec3(0, 5, 0)};
    const mPlane plane(mVec3(0, 0, 1), 0.0f);
    const auto search = [&](const mOCS& hullFrame, float* depth, mVec3* normal, eCollisionContactInfo* info) {
        mVec3 faces[3];
        mVec3 directions[3];
        for (int i = 0; i < 3; ++i) {
            m_cube.GetFaceNormal(i, hullFrame, &faces[i]);
            m_cube.GetEdgeNormal(i, hullFrame, &directions[i]);
        }
        mVec3 edges[3];
        return eCollision::ConvexHullTriangle(corners, edges, plane, m_cube, hullFrame, 3, 3, faces, directions, depth,
            normal, info);
    };
    float depth = 3.4028235e38f;
    mVec3 normal(0.0f);
    eCollisionContactInfo info;
    ASSERT_TRUE(search(Frame(mVec3(0.1f, 0.2f, 0.75f)), &depth, &normal, &info));
    EXPECT_NEAR(depth, 0.25f, kShapeTolerance);
    EXPECT_TRUE(VecNear(normal, mVec3(0, 0, -1)));

    float smaller = 0.1f;
    mVec3 kept(1, 0, 0);
    ASSERT_TRUE(search(Frame(mVec3(0.1f, 0.2f, 0.75f)), &smaller, &kept, &info));
    EXPECT_EQ(smaller, 0.1f);
    EXPECT_TRUE(VecNear(kept, mVec3(1, 0, 0)));

    eCollisionContactInfo apart;
    EXPECT_FALSE(search(Frame(mVec3(0.1f, 0.2f, 1.5f)), &depth, &normal, &apart));
    mVec3 axis;
    ASSERT_TRUE(apart.GetSeperationAxis(&axis));
    EXPECT_NEAR(std::fabs(axis.z), 1.0f, kShapeTolerance);
}

} // namespace
