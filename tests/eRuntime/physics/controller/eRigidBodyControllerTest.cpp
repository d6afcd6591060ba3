/*
 * Drives a rigid body controller with one ball for its body and checks what it hands to the model
 * and the physics world. The fixture tests call activation, post-update and culling directly, then
 * read the result from the body's flags, the returned frames and the world's first awake
 * controller, which is null when none is linked. A separate lifetime test builds its own rig,
 * because it destroys the controller while it is still active.
 */
#include "eRuntime/physics/controller/eRigidBodyController.h"

#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/system/cTimeValue.h"

#include "RigidBodyRig.h"

#include "support/PhysicsTestShapes.h"

#include <gtest/gtest.h>

namespace {

using C = eSimulatedControllerConfig;

// The rig's controller with a ball for its body, in a physics world.
class eRigidBodyControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_body.SetShape(&m_ball);
        m_body.SetLocalToWorld(mOCS(mVec3(4.0f, 5.0f, 6.0f), mBasis::Identity()), false);
        m_controller->GetState(0)->SetBody(&m_body);
    }
    // Runs while both the world and the rig still exist. Some tests have already deactivated the
    // controller or never got it linked, so the call has to accept a controller that is in no
    // ring.
    void TearDown() override { m_physics.RemoveFromUpdateList(m_controller); }

    // Must stay ahead of the references and pointers below, which are initialised from its
    // members.
    RigidBodyRig m_rig;
    eRigidBodyControllerTemplate& m_tmpl = m_rig.tmpl;
    eRigidBodyControllerConfig* const m_config = m_rig.config;
    eDynamicModel* const m_model = m_rig.model;
    eRigidBodyController* const m_controller = m_rig.controller;
    cDynamicMemPool& m_pool = m_rig.pool;
    tBallShape m_ball {0.5f};
    eRigidBodyState m_body;
    ePhysics m_physics;
};

} // namespace

TEST_F(eRigidBodyControllerTest, ActivationHandsTheBodyToTheWorldAndDeactivationBack)
{
    m_config->SetFlag(C::kNeverSleep | C::kGenerateContacts, true);
    m_tmpl.SetCollisionMask(0x30);
    // The body is set again after Reset, so that activation is sure to find it in state 0.
    m_controller->Reset(&m_pool, false);
    m_controller->GetState(0)->SetBody(&m_body);
    // Velocity and force start out non-zero so that the zero checks below prove activation cleared
    // them.
    m_body.SetLinearVelocity(mVec3(1.0f));
    m_controller->GetState(0)->SetForce(mVec3(2.0f));

    m_controller->Activate(m_model);
    EXPECT_EQ(m_physics.GetFirstAwake(), m_controller);
    EXPECT_EQ(m_body.GetController(), m_controller);
    EXPECT_EQ(m_body.GetCollisionMask(), 0x30u);
    EXPECT_EQ(m_body.GetFlags() & (eRigidBodyState::kAsleep | eRigidBodyState::kPassesSoft), 0u);
    const unsigned int on = eRigidBodyState::kSimulated | eRigidBodyState::kReportsContacts | eRigidBodyState::kNeverStill;
    EXPECT_EQ(m_body.GetFlags() & on, on);
    EXPECT_EQ(m_body.GetLinearVelocity(), mVec3(0.0f));
    EXPECT_EQ(m_controller->GetState(0)->GetForce(), mVec3(0.0f));

    // Deactivation undoes just a part of this: the mask and two of the flags go, but kNeverStill
    // remains on the body.
    m_controller->Deactivate(m_model);
    EXPECT_EQ(m_physics.GetFirstAwake(), nullptr);
    EXPECT_EQ(m_body.GetCollisionMask(), 0u);
    EXPECT_EQ(m_body.GetFlags() & (eRigidBodyState::kSimulated | eRigidBodyState::kReportsContacts), 0u);
    EXPECT_NE(m_body.GetFlags() & eRigidBodyState::kNeverStill, 0u) << "stays";
}

TEST_F(eRigidBodyControllerTest, AModelOfTwoBodiesIsLeftAlone)
{
    m_rig.AddConfig("Lid");
    m_controller->Activate(m_model);
    EXPECT_EQ(m_physics.GetFirstAwake(), nullptr);
    mBox box;
    // Starts at 1, so the zero expected below shows that the call writes the centre even when it
    // has no box to give.
    mVec3 centre(1.0f);
    m_controller->GetCullAABB(&box, &centre);
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(centre, mVec3(0.0f));
}

TEST_F(eRigidBodyControllerTest, TheModelFollowsItsColliderOnceTheBodyIsPlaced)
{
    m_ball.SetLocalFrame(mOCS(mVec3(0.0f, 0.0f, 1.0f), mBasis::Identity())); // the collider sits 1 above the model origin
    // Seeded with a frame that neither case should return, so a call that wrote nothing would
    // fail.
    mOCS modelFrame(mVec3(-1.0f), mBasis::Identity());
    m_body.SetFlagsOnOff(eRigidBodyState::kNotPlaced, 0);
    m_controller->PostUpdate(&modelFrame, m_model);
    EXPECT_EQ(modelFrame.origin, m_model->GetLocalToWorld().origin) << "not placed: the model's own frame";

    m_body.SetFlagsOnOff(0, eRigidBodyState::kNotPlaced);
    m_controller->PostUpdate(&modelFrame, m_model);
    // The body stands at z = 6 and the collider 1 above the model origin, so the model lands at 6
    // - 1 = 5.
    EXPECT_EQ(modelFrame.origin, mVec3(4.0f, 5.0f, 5.0f));

    mBox box;
    mVec3 centre;
    m_controller->GetCullAABB(&box, &centre);
    // Culling goes by the collider itself: the box is the radius of 0.5 around the body's place,
    // without the offset taken off for the model.
    EXPECT_EQ(centre, mVec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(box, mBox(mVec3(3.5f, 4.5f, 5.5f), mVec3(4.5f, 5.5f, 6.5f)));
}

// A model drops its controllers when it is emptied or reset to other templates, also the
// one still active; the world must not keep it in its rings.
TEST(eRigidBodyControllerLifetimeTest, ADestroyedActiveControllerLeavesTheWorldAndACopyIsInNoRing)
{
    // Declared before the rig, so the world is destroyed after it and is still there when the
    // controller leaves its ring.
    ePhysics physics;
    RigidBodyRig rig;
    tBallShape ball {0.5f};
    eRigidBodyState body;
    body.SetShape(&ball);
    body.SetFlagsOnOff(0, eRigidBodyState::kAsleep);
    rig.controller->GetState(0)->SetBody(&body);
    rig.controller->Activate(rig.model);
    ASSERT_EQ(physics.GetFirstAwake(), rig.controller);

    // A copy that took over the ring links would, when deleted, cut the original out of its ring.
    cBase* const copy = rig.controller->Copy(&rig.pool, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<eSimulatedController*>(copy)->GetRingNext(), nullptr);
    delete copy;
    EXPECT_EQ(physics.GetFirstAwake(), rig.controller) << "the original kept its place";
    // A controller alone in its ring is its own neighbour.
    EXPECT_EQ(rig.controller->GetRingNext(), rig.controller);

    // With no template the slot's controller is destroyed, without a Deactivate call first. The
    // rig's pointer to it must not be used after this.
    ePhysicsControllerTemplate::CreateAndResetInstance(&rig.pool, rig.model, nullptr, &rig.slot);
    EXPECT_EQ(physics.GetFirstAwake(), nullptr);
    physics.Update(cTimeValue(20)); // walks the controller rings
}
