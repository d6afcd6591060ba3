#include "eRuntime/physics/eBroadphase.h"

#include "eRuntime/physics/eRigidBodyState.h"

#include "support/PhysicsTestShapes.h"

#include <gtest/gtest.h>

TEST(eBroadphaseTest, BodiesJoinAndLeaveTheTree)
{
    const tBallShape ball(1.0f);
    eBroadphase broadphase;
    eRigidBodyState a;
    eRigidBodyState b;
    eRigidBodyState c;
    for (eRigidBodyState* body : {&a, &b, &c, &a}) { // a second add changes nothing
        body->SetShape(&ball);
        broadphase.AddRigidBody(body);
    }
    EXPECT_EQ(broadphase.GetNumBodies(), 3);
    EXPECT_TRUE(b.IsInBroadphase());
    EXPECT_EQ(b.GetTreeNode(), broadphase.GetAABBTree().GetRootNode());

    b.SetFlagsOnOff(eRigidBodyState::kInWorld, 0);
    broadphase.RemoveRigidBody(&b);
    EXPECT_EQ(broadphase.GetNumBodies(), 2);
    EXPECT_FALSE(b.IsInBroadphase());
    EXPECT_EQ(b.GetFlags() & eRigidBodyState::kInWorld, 0u);
    EXPECT_EQ(a.GetTreeNext(), &c);
    EXPECT_EQ(c.GetTreeNext(), &a);

    broadphase.RemoveRigidBody(&a);
    broadphase.RemoveRigidBody(&a); // not filed: nothing changes
    EXPECT_EQ(broadphase.GetNumBodies(), 1);
    broadphase.RemoveRigidBody(&c);
    EXPECT_EQ(broadphase.GetNumBodies(), 0);
    EXPECT_EQ(broadphase.GetNodeAllocator().GetNumFree(), eBroadphase::kDefaultTreeNodes - 1) << "the root stays";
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
