#include "eRuntime/physics/eBroadphase.h"

#include "eRuntime/physics/eRigidBodyState.h"

#include "support/PhysicsTestShapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The filed bodies from the first, in ring order, checked both ways round.
std::vector<eRigidBodyState*> Filed(const eBroadphase& broadphase)
{
    std::vector<eRigidBodyState*> bodies;
    eRigidBodyState* const first = broadphase.GetFirstBody();
    for (eRigidBodyState* body = first; body != nullptr;) {
        EXPECT_EQ(body->GetBroadphaseNext()->GetBroadphasePrev(), body);
        bodies.push_back(body);
        body = body->GetBroadphaseNext();
        if (body == first) {
            break;
        }
    }
    EXPECT_EQ(static_cast<int>(bodies.size()), broadphase.GetNumBodies());
    return bodies;
}

} // namespace

TEST(eBroadphaseTest, BodiesJoinAndLeaveTheRing)
{
    eBroadphase broadphase;
    eRigidBodyState a;
    eRigidBodyState b;
    eRigidBodyState c;
    for (eRigidBodyState* body : {&a, &b, &c, &a}) { // a second add changes nothing
        broadphase.AddRigidBody(body);
    }
    EXPECT_EQ(Filed(broadphase), (std::vector<eRigidBodyState*> {&a, &b, &c}));
    EXPECT_TRUE(b.IsInBroadphase());

    b.SetFlagsOnOff(eRigidBodyState::kInWorld, 0);
    broadphase.RemoveRigidBody(&b);
    EXPECT_EQ(Filed(broadphase), (std::vector<eRigidBodyState*> {&a, &c}));
    EXPECT_FALSE(b.IsInBroadphase());
    EXPECT_EQ(b.GetFlags() & eRigidBodyState::kInWorld, 0u);

    broadphase.RemoveRigidBody(&a); // the first: the next becomes first
    EXPECT_EQ(Filed(broadphase), (std::vector<eRigidBodyState*> {&c}));
    broadphase.RemoveRigidBody(&a); // not filed: nothing changes
    EXPECT_EQ(Filed(broadphase), (std::vector<eRigidBodyState*> {&c}));
    broadphase.RemoveRigidBody(&c);
    EXPECT_EQ(broadphase.GetFirstBody(), nullptr);
    EXPECT_EQ(broadphase.GetNumBodies(), 0);
}

TEST(eBroadphaseTest, JoiningGivesTheBodyABoxLeavingEmptiesItAndAGoneBroadphaseUnlinksItsBodies)
{
    const tBallShape ball(1.0f);
    eRigidBodyState body;
    body.SetShape(&ball);
    {
        eBroadphase broadphase;
        broadphase.AddRigidBody(&body);
        ASSERT_TRUE(body.IsInBroadphase());
        mBox box;
        static_cast<const eRigidBodyState&>(body).GetAABB(&box);
        EXPECT_EQ(box, mBox(mVec3(-1.0f), mVec3(1.0f))); // asleep: exact
        broadphase.RemoveRigidBody(&body);
        static_cast<const eRigidBodyState&>(body).GetAABB(&box);
        EXPECT_TRUE(box.IsEmpty());
        broadphase.AddRigidBody(&body);
    }
    EXPECT_FALSE(body.IsInBroadphase());
}
