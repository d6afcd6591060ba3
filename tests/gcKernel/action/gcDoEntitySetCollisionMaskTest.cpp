// Entity Set Collision Mask: the mask stated or copied that the target's physics controller
// takes, the entities without a physics controller it refuses, its
// editor page and its listing.

#include "../entity/controller/CreatureTestSupport.h"
#include "../value/EntityValueTestSupport.h"

#include "gcKernel/action/gcDoEntitySetCollisionMask.h"
#include "gcKernel/entity/controller/gcPCBipedControllerTemplate.h"

#include "eRuntime/physics/controller/ePhysicsController.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Two bipeds, the target the initiator and the source the first participant, and a biped
// model without a physics controller.
class gcDoEntitySetCollisionMaskTest : public testing::Test {
protected:
    gcDoEntitySetCollisionMaskTest()
    {
        // The target reference is left at its default, the initiator, which is where Run puts the
        // target.
        m_action->GetSourceEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant1));
        // The masks 0x30 and 0x1 differ from each other and from the 0x6 that tests state, so the
        // mask found afterwards tells whether it was copied, stated or left alone.
        Physics(m_source)->SetCollisionMask(0x30u);
        Physics(m_target)->SetCollisionMask(0x1u);
    }
    ~gcDoEntitySetCollisionMaskTest() override { delete m_action; }

    // Null for an entity whose model has no physics controller, so tests must check before they
    // follow it.
    static ePhysicsController* Physics(gcEntity* entity) { return entity->GetModel().GetCurrentPhysicsController(); }
    // The source may be null, which stands for a first participant that is not there.
    float Run(gcEntity* target, gcEntity* source)
    {
        gcEventParams params(target, source, nullptr);
        gcEventStackData data;
        const gcEvent::gcStack frame(nullptr, params, data);
        return m_action->Evaluate();
    }

    // Declared before m_action, which is made from it, and destroyed after the destructor's body
    // has deleted the action.
    cDynamicMemPool m_pool {"gcDoEntitySetCollisionMaskTest", 1u << 16, 0};
    tCreatureScene m_scene;
    gcEntity* m_target = m_scene.MakeCreature<gcPCBipedControllerTemplate>("Target", mVec3(0.0f, 0.0f, 1.0f));
    gcEntity* m_source = m_scene.MakeCreature<gcPCBipedControllerTemplate>("Source", mVec3(5.0f, 0.0f, 1.0f));
    // The last argument leaves out the physics controller, but the entity still has a model to ask
    // for one.
    gcEntity* m_bare = m_scene.MakeCreature<gcPCBipedControllerTemplate>("Bare", mVec3(9.0f, 0.0f, 1.0f), false);
    gcDoEntitySetCollisionMask* m_action = gcDoEntitySetCollisionMask::New(&m_pool, nullptr);
};

TEST_F(gcDoEntitySetCollisionMaskTest, TheTargetTakesTheStatedOrTheCopiedMask)
{
    ASSERT_NE(Physics(m_target), nullptr);
    m_action->SetMask(cBitmask(0x6u));
    EXPECT_EQ(Run(m_target, m_source), 1.0f);
    EXPECT_EQ(Physics(m_target)->GetCollisionMask(), 0x6u);

    for (const uint32_t copying : {1u, 9u}) {
        // Puts the target back to 0x1, as the copy made in the first round would otherwise let the
        // second pass without doing anything.
        Physics(m_target)->SetCollisionMask(0x1u);
        m_action->SetAssignmentType(static_cast<gcDoEntitySetCollisionMask::gcCollisionMaskType>(copying));
        EXPECT_EQ(Run(m_target, m_source), 1.0f) << copying;
        EXPECT_EQ(Physics(m_target)->GetCollisionMask(), 0x30u) << "a type past the table copies too";
    }
}

TEST_F(gcDoEntitySetCollisionMaskTest, AnEntityWithoutPhysicsIsRefused)
{
    ASSERT_EQ(Physics(m_bare), nullptr);
    m_action->SetMask(cBitmask(0x6u));
    EXPECT_EQ(Run(m_bare, m_source), 0.0f);
    EXPECT_EQ(m_action->Evaluate(), 0.0f) << "no script runs";

    m_action->SetAssignmentType(gcDoEntitySetCollisionMask::kCopyFromEntity);
    // Now the target has physics and the source has none, then there is no source at all. Both
    // give 0, and the target keeps the 0x1 set by the constructor.
    EXPECT_EQ(Run(m_target, m_bare), 0.0f);
    EXPECT_EQ(Run(m_target, nullptr), 0.0f);
    EXPECT_EQ(Physics(m_target)->GetCollisionMask(), 0x1u);
}

TEST_F(gcDoEntitySetCollisionMaskTest, AnEntityControlledElsewhereStillTakesTheMask)
{
    m_target->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    // Makes sure that client id 3 against local client 1 really counts as remote; otherwise the
    // test would pass without showing anything.
    ASSERT_FALSE(m_target->IsLocallyControlled());
    m_action->SetMask(cBitmask(0x6u));
    // Control is not a condition for this action: it answers 1 and sets the mask on the local
    // physics controller.
    EXPECT_EQ(Run(m_target, m_source), 1.0f);
    EXPECT_EQ(Physics(m_target)->GetCollisionMask(), 0x6u);
}

TEST_F(gcDoEntitySetCollisionMaskTest, TheEditorOffersTheMaskOrTheSourceAndTheListingShowsIt)
{
    const cPropertyGroup& group = *gcDoEntitySetCollisionMask::Properties();
    EXPECT_EQ(RecordNames(group),
        (std::vector<std::string> {"Target Entity", "Assignment Type", "Mask", "Source Entity"}));
    // By default the mask is stated, so the mask is offered and the source is not; choosing to
    // copy swaps the two.
    EXPECT_TRUE(group.FindProperty("Mask")->IsApplicable(*m_action));
    EXPECT_FALSE(group.FindProperty("Source Entity")->IsApplicable(*m_action));
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetCollisionMask( <none> )");
    m_action->SetMask(cBitmask(0x5u));
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetCollisionMask( 1, 3 )");

    m_action->SetAssignmentType(gcDoEntitySetCollisionMask::kCopyFromEntity);
    EXPECT_FALSE(group.FindProperty("Mask")->IsApplicable(*m_action));
    EXPECT_TRUE(group.FindProperty("Source Entity")->IsApplicable(*m_action));
    EXPECT_EQ(ValueText(*m_action), "<Initiator>.SetCollisionMask( <Participant1> )");
}

} // namespace
