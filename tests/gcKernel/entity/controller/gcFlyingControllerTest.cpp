/*
 * Flies creatures with the flying controller in a small scene and checks two things: movement
 * driven by root motion, and movement replicated through a bit stream. For the first, a local
 * creature gets a desired heading, pitch and scale and is stepped by the scene. For the second,
 * one creature writes its movement into a buffer and a remote one reads it back. The desired
 * values and the velocity are reached through Common, the controller through Flyer.
 */
#include "CreatureTestSupport.h"

#include "gcKernel/entity/controller/gcNPCFlyingController.h"
#include "gcKernel/entity/controller/gcNPCFlyingControllerTemplate.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"

#include <gtest/gtest.h>

namespace {

const mVec3 kStart(0.0f, 0.0f, 5.0f);

gcNPCFlyingController* Flyer(const gcEntity* entity) { return entity->GetPrimaryController<gcNPCFlyingController>(); }

class gcFlyingControllerTest : public testing::Test {
protected:
    gcEntity* Make(const char* name, const mVec3& position = kStart)
    {
        return m_scene.MakeCreature<gcNPCFlyingControllerTemplate>(name, position, false);
    }

    tCreatureScene m_scene;
};

} // namespace

TEST_F(gcFlyingControllerTest, AFlyerMovesAlongItsDesiredHeadingAndPitchWithoutAPhysicsController)
{
    gcEntity* const flyer = Make("bat");
    EXPECT_FALSE(Flyer(flyer)->IsPhysicsBased());
    EXPECT_EQ(Flyer(flyer)->GetFlyingShape(), 0);
    // The animation moves 2 units per second along local y; the heading turns that motion toward
    // x, and 120 steps yield the 4 units mentioned below.
    Flyer(flyer)->PlayAnimation(m_scene.RootMotionConfig(mVec3(0.0f, 2.0f, 0.0f)), cTimeValue(), false);
    Common(flyer).m_fDesiredMoveHeading = -90.0f; // toward +x
    Common(flyer).m_fDesiredMovePitch = 0.0f;
    Flyer(flyer)->SetMovementScale(1.0f);
    Common(flyer).m_fDesiredMoveScale = 1.0f;
    m_scene.Steps(flyer, 120);
    const mVec3 position = PositionOf(*flyer);
    // Part of the path is spent turning, so the bound asks for just over half of the 4 units.
    EXPECT_GT(position.x, kStart.x + 2.0f); // turning toward +x, 4 units flown in all
    EXPECT_NEAR(position.z, kStart.z, 0.01f);
    EXPECT_GT(Common(flyer).m_velocity.x, 1.9f);
}

TEST_F(gcFlyingControllerTest, ARemoteFlyerJumpsToEveryReceivedPosition)
{
    // The remote creature starts at kStart, so each distance is the gap that one read must close,
    // from a tiny one to 2 units.
    for (const float distance : {0.0005f, 1.0f, 2.0f}) {
        SCOPED_TRACE(distance);
        gcEntity* const sender = Make("sender", mVec3(kStart.x + distance, kStart.y, kStart.z));
        const tLeavesWorld senderLeaves(sender);
        Common(sender).m_desiredRot = mVec3(30.0f, 5.0f, 0.0f);
        Common(sender).m_fDesiredMoveScale = 0.75f;
        Common(sender).m_fDesiredMoveHeading = 20.0f;
        uint8_t bytes[64] = {};
        cOutStream out(bytes, sizeof(bytes), false);
        Flyer(sender)->WriteMovement(out, false);
        const int bits = out.GetCurrentOffset();

        gcEntity* const remote = m_scene.MakeRemoteCreature<gcNPCFlyingControllerTemplate>("remote", kStart, false);
        const tLeavesWorld leaves(remote);
        const tRemoteScope net;
        ASSERT_FALSE(remote->IsLocallyControlled());
        cInStream in(bytes, sizeof(bytes));
        Flyer(remote)->ReadMovement(in, false);
        // The reader must consume exactly the bits written, or whatever follows in a stream would
        // be read from the wrong position.
        EXPECT_EQ(in.GetCurrentOffset(), bits);
        EXPECT_TRUE(PositionOf(*remote).ApproxEqual(PositionOf(*sender), kStreamTolerance));
        EXPECT_TRUE(Common(remote).m_desiredRot.ApproxEqual(mVec3(30.0f, 5.0f, 0.0f), 0.25f));
        EXPECT_EQ(Common(remote).m_fDesiredMoveScale, 0.75f);
        EXPECT_EQ(Common(remote).m_fDesiredMoveHeading, 20.0f);
    }
}
