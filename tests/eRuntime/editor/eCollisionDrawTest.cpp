/*
 * Checks which editor gizmos the collision debug view puts in the shared eGeomHelper queue, and
 * with what colours, flags and geometry. A test adds records to eCollision's static lists, picks
 * what to show with SetViewFlags, calls Draw, and sorts the queue by helper type. The lists, the
 * view flags and the queue are all shared between tests, so the fixture resets them. DrawHelpers
 * is what empties the queue, and it has to run between cases that count gizmos.
 */
#include "eRuntime/collision/eCollision.h"

#include "render/material/MaterialApplyTestSupport.h"
#include "support/PhysicsTestShapes.h"

#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/editor/eBspTreeHelper.h"
#include "eRuntime/editor/eCapsuleHelper.h"
#include "eRuntime/editor/eRayHelper.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/view/eCamera.h"
#include "mAlgebra/mBasis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What Draw queued, by kind; the queue itself is ordered by address.
struct Queued {
    std::vector<const eRayHelper*> rays;
    std::vector<const eCapsuleHelper*> capsules;
    std::vector<const eSphereHelper*> spheres;
    std::vector<const eBoxHelper*> boxes;
};

// Despite its name this removes nothing: it sorts the queued pointers by type and leaves the queue
// as it was. The pointers belong to the queue and dangle after the next DrawHelpers, so finish
// with them first. Helpers of other types are left out.
Queued TakeQueue()
{
    Queued queued;
    for (const eGeomHelper* helper : eGeomHelper::GetQueue()) {
        if (const auto* ray = dynamic_cast<const eRayHelper*>(helper)) {
            queued.rays.push_back(ray);
        } else if (const auto* capsule = dynamic_cast<const eCapsuleHelper*>(helper)) {
            queued.capsules.push_back(capsule);
        } else if (const auto* sphere = dynamic_cast<const eSphereHelper*>(helper)) {
            queued.spheres.push_back(sphere);
        } else if (const auto* box = dynamic_cast<const eBoxHelper*>(helper)) {
            queued.boxes.push_back(box);
        }
    }
    return queued;
}

// The red hit mark of length 0.25 among the rays, or null.
const eRayHelper* FindNormalMark(const Queued& queued)
{
    // The colour at both ends tells the mark from a cast's own ray, which runs from white to blue.
    // 0.25 is exact in binary, so comparing the length with == works.
    for (const eRayHelper* ray : queued.rays) {
        if (ray->GetColor() == 0xFFFF0000u && ray->GetEndColor() == 0xFFFF0000u && ray->GetRay().length == 0.25f) {
            return ray;
        }
    }
    return nullptr;
}

// Gives each test empty collision lists and a camera, and puts the shared state back afterwards.
// The queue is drawn off before the base TearDown, since drawing goes through the renderer state
// that the base fixture manages.
class eCollisionDrawTest : public MaterialApplyTest {
protected:
    void SetUp() override
    {
        MaterialApplyTest::SetUp();
        eCollision::ClearCollisionLists();
    }
    void TearDown() override
    {
        eGeomHelper::DrawHelpers(m_camera); // empties the queue
        eCollision::ClearCollisionLists();
        eCollision::SetViewFlags(0);
        MaterialApplyTest::TearDown();
    }

    const eCamera m_camera;
};

} // namespace

TEST_F(eCollisionDrawTest, OnlyTheRecordsTheViewAsksForAreQueued)
{
    eCollision::AddRayCast(mRay(mVec3::Zero(), mVec3(0.0f, 1.0f, 0.0f), 1.0f));
    eCollision::AddSphereCast(mRay(mVec3::Zero(), mVec3(0.0f, 1.0f, 0.0f), 1.0f), 0.5f);
    eCollision::AddContact(mVec3::Zero(), mVec3(0.0f, 0.0f, 1.0f));
    struct Case {
        uint32_t flags;
        size_t rays, capsules, boxes;
    };
    // A contact queues a ray for its normal and a box for its point, so all three flags together
    // give 1 + 1 rays, one capsule and one box.
    const Case cases[] = {
        {0, 0, 0, 0},
        {eCollision::kViewRayCasts, 1, 0, 0},
        {eCollision::kViewSphereCasts, 0, 1, 0},
        {eCollision::kViewContacts, 1, 0, 1},
        {eCollision::kViewRayCasts | eCollision::kViewSphereCasts | eCollision::kViewContacts, 2, 1, 1},
    };
    for (const Case& c : cases) {
        eCollision::SetViewFlags(c.flags);
        // Draw leaves the records in place: they are added once above and drawn again for each set
        // of flags.
        eCollision::Draw(m_camera);
        const Queued queued = TakeQueue();
        EXPECT_EQ(queued.rays.size(), c.rays) << c.flags;
        EXPECT_EQ(queued.capsules.size(), c.capsules) << c.flags;
        EXPECT_EQ(queued.boxes.size(), c.boxes) << c.flags;
        // Without this the gizmos of one case would be counted in the next.
        eGeomHelper::DrawHelpers(m_camera);
    }
}

TEST_F(eCollisionDrawTest, ARayIsShadedWhiteToBlueAndItsHitMarkedRed)
{
    const mRay cast(mVec3(1.0f, 2.0f, 3.0f), mVec3(0.0f, 1.0f, 0.0f), 4.0f);
    eCollision::AddRayCast(cast);
    // The call names no cast, so it has to follow the AddRayCast whose hit it reports.
    eCollision::SetRayHit(mVec3(1.0f, 5.0f, 3.0f), mVec3(0.0f, -1.0f, 0.0f));
    eCollision::SetViewFlags(eCollision::kViewRayCasts);
    eCollision::Draw(m_camera);

    const Queued queued = TakeQueue();
    ASSERT_EQ(queued.rays.size(), 2u);
    const eRayHelper* const mark = FindNormalMark(queued);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetRay().origin, mVec3(1.0f, 5.0f, 3.0f));
    EXPECT_EQ(mark->GetRay().direction, mVec3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(mark->GetFlags(), 0u);
    // The queue is ordered by address, so the mark may come first or second; the shaft is
    // whichever ray is not the mark.
    const eRayHelper* const shaft = queued.rays[0] == mark ? queued.rays[1] : queued.rays[0];
    EXPECT_EQ(shaft->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(shaft->GetEndColor(), 0xFF0000FFu);
    EXPECT_EQ(shaft->GetRay().origin, cast.origin);
    // The shaft keeps the full cast length of 4, although the hit lies only 3 from the origin (y =
    // 2 to y = 5).
    EXPECT_EQ(shaft->GetRay().length, 4.0f);
    EXPECT_EQ(*shaft->GetLocalToWorld(), mOCS::Identity());
}

// The capsule lies along the sweep, centred on it: its frame's z axis is the direction.
TEST_F(eCollisionDrawTest, ASphereCastIsACapsuleAlongTheSweep)
{
    struct Case {
        const char* what;
        mVec3 direction;
    };
    const Case cases[] = {
        {"straight up", mVec3(0.0f, 0.0f, 1.0f)},
        {"straight down", mVec3(0.0f, 0.0f, -1.0f)},
        {"forward", mVec3(0.0f, 1.0f, 0.0f)},
        {"sideways and up", mVec3(-0.6f, 0.0f, 0.8f)},
        {"backward and down", mVec3(0.0f, -0.8f, -0.6f)},
    };
    eCollision::SetViewFlags(eCollision::kViewSphereCasts);
    for (const Case& c : cases) {
        // The lists keep their records across Draw, so the previous direction has to go for
        // exactly one capsule to be queued.
        eCollision::ClearCollisionLists();
        eCollision::AddSphereCast(mRay(mVec3(1.0f, 1.0f, 1.0f), c.direction, 2.0f), 0.5f);
        eCollision::Draw(m_camera);
        const Queued queued = TakeQueue();
        ASSERT_EQ(queued.capsules.size(), 1u) << c.what;
        const eCapsuleHelper& capsule = *queued.capsules[0];
        EXPECT_EQ(capsule.GetColor(), 0xFF00FF00u);
        EXPECT_EQ(capsule.GetFlags(), 1u);
        // The sweep length of 2 becomes end points at -1 and +1 on the local z axis; the radius is
        // kept apart and does not shorten them.
        EXPECT_EQ(capsule.GetCapsule().a, mVec3(0.0f, 0.0f, -1.0f));
        EXPECT_EQ(capsule.GetCapsule().b, mVec3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(capsule.GetCapsule().radius, 0.5f);
        const mOCS& frame = *capsule.GetLocalToWorld();
        mVec3 centre;
        // The middle of the sweep is the origin plus half the length, 1, along the direction: for
        // "forward" that is (1, 2, 1).
        centre.AddScaled(mVec3(1.0f, 1.0f, 1.0f), c.direction, 1.0f);
        EXPECT_TRUE(frame.origin.ApproxEqual(centre, 1e-5f)) << c.what;
        mVec3 axis;
        axis.XformVec(mVec3(0.0f, 0.0f, 1.0f), frame);
        // A capsule looks the same from either end, so its axis may point along the sweep or
        // against it; only the absolute dot product has to be 1.
        EXPECT_NEAR(std::fabs(axis.Dot(c.direction)), 1.0f, 1e-4f) << c.what;
        eGeomHelper::DrawHelpers(m_camera);
    }
}

// Straight up gives pitch 180, folded to 0 with the heading turned by 180: the basis of
// heading 180, pitch 0.
TEST_F(eCollisionDrawTest, AnUpwardSphereCastFoldsItsPitch)
{
    eCollision::SetViewFlags(eCollision::kViewSphereCasts);
    eCollision::AddSphereCast(mRay(mVec3::Zero(), mVec3(0.0f, 0.0f, 1.0f), 2.0f), 0.5f);
    eCollision::Draw(m_camera);
    const Queued queued = TakeQueue();
    ASSERT_EQ(queued.capsules.size(), 1u);
    mBasis expected;
    expected.SetHP(180.0f, 0.0f);
    EXPECT_TRUE(queued.capsules[0]->GetLocalToWorld()->basis.ApproxEqual(expected, 1e-5f));
}

TEST_F(eCollisionDrawTest, ASphereCastHitShowsTheContactAndTheSphere)
{
    eCollision::SetViewFlags(eCollision::kViewSphereCasts);
    eCollision::AddSphereCast(mRay(mVec3::Zero(), mVec3(0.0f, 1.0f, 0.0f), 4.0f), 0.5f);
    // The position given is the sphere's centre at the moment of the hit. The contact point is one
    // radius back against the normal: y = 3 - (-1 * 0.5) = 3.5, where the mark is expected below.
    eCollision::SetSphereHit(mVec3(0.0f, 3.0f, 0.0f), mVec3(0.0f, -1.0f, 0.0f), 0.5f);
    eCollision::Draw(m_camera);
    const Queued queued = TakeQueue();
    const eRayHelper* const mark = FindNormalMark(queued);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetRay().origin, mVec3(0.0f, 3.5f, 0.0f)) << "from the contact point, not the centre";
    ASSERT_EQ(queued.spheres.size(), 1u);
    const eSphereHelper& sphere = *queued.spheres[0];
    EXPECT_EQ(sphere.GetSphere().GetCenter(), mVec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(sphere.GetSphere().GetRadius(), 0.5f);
    EXPECT_EQ(sphere.GetScale(), mVec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(sphere.GetColor(), 0xFFFFFF00u);
    EXPECT_EQ(sphere.GetFlags(), 1u);
}

TEST_F(eCollisionDrawTest, AContactIsANormalAndASmallGreenBox)
{
    eCollision::SetViewFlags(eCollision::kViewContacts);
    eCollision::AddContact(mVec3(1.0f, 2.0f, 3.0f), mVec3(0.0f, 0.0f, 1.0f));
    eCollision::Draw(m_camera);
    const Queued queued = TakeQueue();
    const eRayHelper* const mark = FindNormalMark(queued);
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetRay().origin, mVec3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(queued.boxes.size(), 1u);
    const eBoxHelper& box = *queued.boxes[0];
    // The box reaches 0.01 to each side of the contact point, so x runs from 0.99 to 1.01.
    EXPECT_TRUE(box.GetBox().min.ApproxEqual(mVec3(0.99f, 1.99f, 2.99f), 1e-6f));
    EXPECT_TRUE(box.GetBox().max.ApproxEqual(mVec3(1.01f, 2.01f, 3.01f), 1e-6f));
    EXPECT_EQ(box.GetColor(), 0xFF00FF00u);
    EXPECT_EQ(box.GetFlags(), 1u);
}

// A tree's hull is queued, shaded, only while fluids are drawn and only when it has one.
TEST_F(eCollisionDrawTest, ATreesHullIsQueuedWhileFluidsAreDrawn)
{
    eBspTree tree(nullptr);
    const mOCS frame(mVec3(1.0f, 2.0f, 3.0f), mBasis::Identity());
    tree.Draw(m_camera, frame, false);
    EXPECT_TRUE(eGeomHelper::GetQueue().empty()) << "no hull data";

    const mVec3 corners[] = {mVec3(0.0f, 0.0f, 0.0f), mVec3(1.0f, 0.0f, 0.0f), mVec3(0.0f, 1.0f, 0.0f)};
    const uint16_t indices[] = {0, 1, 2};
    tree.SetHullData(3, corners, 3, indices, 0x800000FFu);
    // This flag hides rather than shows, so a view of 0 draws the fluids.
    eCollision::SetViewFlags(eCollision::kViewNoFluid);
    tree.Draw(m_camera, frame, false);
    EXPECT_TRUE(eGeomHelper::GetQueue().empty()) << "fluids hidden";

    eCollision::SetViewFlags(0);
    struct Case {
        bool overlay;
        unsigned int flags;
    };
    // The overlay adds 4 to the flags, 24 + 4 = 28, which is the second-pass flag: the hull is
    // then drawn after the other gizmos.
    for (const Case& c : {Case {false, 24u}, Case {true, 28u}}) {
        tree.Draw(m_camera, frame, c.overlay);
        ASSERT_EQ(eGeomHelper::GetQueue().size(), 1u);
        const auto* helper = dynamic_cast<const eBspTreeHelper*>(*eGeomHelper::GetQueue().begin());
        ASSERT_NE(helper, nullptr);
        EXPECT_EQ(helper->GetTree(), &tree);
        EXPECT_EQ(helper->GetFlags(), c.flags);
        EXPECT_EQ(helper->GetColor(), 0x800000FFu);
        EXPECT_EQ(*helper->GetLocalToWorld(), frame);
        eGeomHelper::DrawHelpers(m_camera);
    }
}

TEST_F(eCollisionDrawTest, TheBroadphaseTreeShowsItsNodesByDepthAndEveryBodyInWhite)
{
    ePhysics physics;
    const tBallShape ball(0.5f);
    eRigidBodyState bodies[6];
    for (int i = 0; i < 6; ++i) {
        bodies[i].SetShape(&ball);
        bodies[i].SetLocalToWorld(mOCS(mVec3(3.0f * i, 0.0f, 0.0f), mBasis::Identity()), false);
        physics.GetBroadphase()->AddRigidBody(&bodies[i]);
    }
    eCollision::Draw(m_camera);
    EXPECT_TRUE(TakeQueue().boxes.empty()) << "only when the view asks for the tree";

    eCollision::SetViewFlags(eCollision::kViewBroadphaseTree);
    eCollision::Draw(m_camera); // the first walk splits the crowded root
    // Throws away the boxes of the first walk, so that the counts below come from the second Draw
    // alone.
    eGeomHelper::DrawHelpers(m_camera);
    eCollision::Draw(m_camera);
    int white = 0;
    int root = 0;
    int children = 0;
    // Binding the loop to a member of the returned temporary keeps the whole Queued alive until
    // the loop ends.
    for (const eBoxHelper* box : TakeQueue().boxes) {
        white += box->GetColor() == 0xFFFFFFFFu ? 1 : 0;
        root += box->GetColor() == 0xFFFF0000u ? 1 : 0;
        children += box->GetColor() == 0xFF00FF00u ? 1 : 0;
        if (box->GetColor() == 0xFFFF0000u) {
            EXPECT_EQ(box->GetBox().min, mVec3(-0.5f, -0.5f, -0.5f));
            // The root encloses all six balls: centres at x = 0 to 15 in steps of 3, each with
            // radius 0.5, give -0.5 to 15.5.
            EXPECT_EQ(box->GetBox().max, mVec3(15.5f, 0.5f, 0.5f));
        }
    }
    EXPECT_EQ(white, 6);
    EXPECT_EQ(root, 1);
    // How many child nodes are shown depends on how the tree splits, so only their presence is
    // required.
    EXPECT_GE(children, 1);
    // The bodies are declared after physics and so are destroyed before it; taking them out first
    // keeps the broadphase from holding pointers to dead bodies.
    for (eRigidBodyState& body : bodies) {
        physics.GetBroadphase()->RemoveRigidBody(&body);
    }
}
