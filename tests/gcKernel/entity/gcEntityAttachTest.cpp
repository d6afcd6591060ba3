// Entity trees: the child ring, attaching and detaching with their messages, the fade a child
// takes from its parent, node frames and the sub-geometry controller slots.

#include "EntityTestSupport.h"
#include "script/StateMachineTestSupport.h"

#include "eRuntime/world/eWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These entities listen to no messages; the tests look at links, flags and opacity alone. A test
// that activates entities runs RemoveAllInactive itself where it leaves inactive ones listed, as
// the fixture does not.
class gcEntityAttachTest : public testing::Test {
protected:
    gcEntity* Make(const char* name) { return scope.MakeEntity(entityTemplate, name); }

    // The ring of parent's children from its first child on.
    static std::vector<gcEntity*> Ring(gcEntity* parent)
    {
        std::vector<gcEntity*> ring;
        // The buffer has the size of the longest walk, and only the returned count of entries is
        // copied, so a parent without children gives an empty vector.
        gcEntity* children[gcEntity::kMaxChildWalk];
        const int count = parent->CollectChildren(children);
        ring.assign(children, children + count);
        return ring;
    }

    // Order matters: the template is made from the scope, and Make reads the template when it
    // creates the parent.
    tEntityScope scope;
    gcEntityTemplate* entityTemplate = scope.MakeTemplate("Prop");
    gcEntity* parent = Make("Parent");
};

TEST_F(gcEntityAttachTest, ChildrenJoinTheRingAtItsEndAndLeaveItClosed)
{
    gcEntity* const a = Make("A");
    gcEntity* const b = Make("B");
    gcEntity* const c = Make("C");
    for (gcEntity* child : {a, b, c}) {
        child->AttachToParent(parent, -1, false);
        EXPECT_EQ(child->GetParent(), parent);
    }
    EXPECT_EQ(Ring(parent), (std::vector<gcEntity*> {a, b, c}));
    // The ring is closed in both directions: the first child's predecessor is the last child, and
    // the last child's successor is the first.
    EXPECT_EQ(a->GetPrevSibling(), c);
    EXPECT_EQ(c->GetNextSibling(), a);

    b->Detach(false, false);
    EXPECT_EQ(Ring(parent), (std::vector<gcEntity*> {a, c}));
    EXPECT_EQ(b->GetNextSibling(), nullptr);
    EXPECT_EQ(b->GetPrevSibling(), nullptr);
    a->Detach(false, false);
    EXPECT_EQ(parent->GetFirstChild(), c) << "the first child leaving hands the ring on";
    // A lone child is its own neighbour, while a detached one has null neighbours, so the two
    // cases can be told apart.
    EXPECT_EQ(c->GetNextSibling(), c);
    c->Detach(false, false);
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
    EXPECT_FALSE(c->IsAttached());
    EXPECT_EQ(c->GetAttachNode(), -1);
}

TEST_F(gcEntityAttachTest, AttachingTwiceAtOneNodeKeepsOneLinkAndAnotherNodeMovesIt)
{
    gcEntity* const child = Make("Child");
    child->AttachToParent(parent, -1, false);
    child->AttachToParent(parent, -1, false);
    EXPECT_EQ(Ring(parent), std::vector<gcEntity*> {child});
    // Another node means leaving and joining again, and the ring must still hold the child once.
    child->AttachToParent(parent, 3, false);
    EXPECT_EQ(Ring(parent), std::vector<gcEntity*> {child});
    EXPECT_EQ(child->GetAttachNode(), 3);
}

TEST_F(gcEntityAttachTest, AnEntityIsNeverAttachedBelowItself)
{
    gcEntity* const child = Make("Child");
    gcEntity* const grandchild = Make("Grandchild");
    child->AttachToParent(parent, -1, false);
    grandchild->AttachToParent(child, -1, false);
    // The three cases are the entity itself, its child and its grandchild, so the check has to
    // follow the whole chain of parents. A link let through here would close the tree into a loop.
    for (gcEntity* below : {parent, child, grandchild}) {
        parent->AttachToParent(below, -1, false);
        EXPECT_FALSE(parent->IsAttached()) << below->GetName();
    }
    EXPECT_EQ(grandchild->GetParent(), child);
    EXPECT_EQ(Ring(grandchild), std::vector<gcEntity*> {});
}

TEST_F(gcEntityAttachTest, DetachingWithChildrenFreesEveryChild)
{
    gcEntity* const holder = Make("Holder");
    gcEntity* const a = Make("A");
    gcEntity* const b = Make("B");
    parent->AttachToParent(holder, -1, false);
    a->AttachToParent(parent, -1, false);
    b->AttachToParent(parent, -1, false);
    // With the first argument true the entity leaves its own parent and also lets go of its
    // children, so nothing of the tree is left.
    parent->Detach(true, false);
    EXPECT_FALSE(parent->IsAttached());
    EXPECT_EQ(holder->GetFirstChild(), nullptr);
    EXPECT_EQ(parent->GetFirstChild(), nullptr);
    EXPECT_FALSE(a->IsAttached());
    EXPECT_FALSE(b->IsAttached());
}

TEST_F(gcEntityAttachTest, AChildTakesItsParentsFadeAndHandsItOn)
{
    gcEntity* const child = Make("Child");
    gcEntity* const grandchild = Make("Grandchild");
    // Attached before the child joins the parent, so the fade has to pass through the child to
    // reach it.
    grandchild->AttachToParent(child, -1, false);
    parent->FadeIn(cTimeValue(600), false);
    child->AttachToParent(parent, -1, false);
    for (const gcEntity* entity : {child, grandchild}) {
        EXPECT_NE(entity->GetFlags() & gcEntity::kFadingIn, 0u) << entity->GetName();
        EXPECT_EQ(entity->GetOpacity(), 0.0f) << entity->GetName();
    }
    // A fade without length ends within the call: on all three entities both fade flags are
    // cleared and the opacity is 1 again.
    parent->FadeOut(cTimeValue(), true);
    for (const gcEntity* entity : {parent, child, grandchild}) {
        EXPECT_EQ(entity->GetFlags() & (gcEntity::kFadingIn | gcEntity::kFadingOut), 0u) << entity->GetName();
        EXPECT_EQ(entity->GetOpacity(), 1.0f) << entity->GetName();
    }
}

TEST_F(gcEntityAttachTest, AChildIsActiveOnlyUnderAnActiveParent)
{
    gcEntity* const child = Make("Child");
    child->Activate(true);
    // The child was active on its own. Joining an inactive parent switches it off but keeps its
    // wish, which the parent's activation fulfils later.
    child->AttachToParent(parent, -1, false);
    EXPECT_FALSE(child->IsActive()) << "its parent is inactive";
    EXPECT_TRUE(child->WantsActivation());
    EXPECT_EQ(child->GetModel().GetParent(), nullptr) << "an inactive child's model hangs nowhere yet";

    parent->Activate(true);
    EXPECT_TRUE(child->IsActive());
    // Detached before the parent is switched off, so the parent's deactivation no longer reaches
    // it.
    child->Detach(false, false);
    parent->Activate(false);
    EXPECT_TRUE(child->IsActive()) << "a detached entity that wants activation is active on its own";
    child->Activate(false);
    gcEntity::RemoveAllInactive();
}

TEST_F(gcEntityAttachTest, AttachingWithActivateActivatesUnderAnActiveParent)
{
    gcEntity* const child = Make("Child");
    parent->Activate(true);
    // The last argument asks for activation as part of attaching. Since the parent is active it
    // takes effect at once, and the child's model is hung under the parent's.
    child->AttachToParent(parent, -1, true);
    EXPECT_TRUE(child->IsActive());
    EXPECT_EQ(child->GetModel().GetParent(), &parent->GetModel());
    parent->Activate(false);
    gcEntity::RemoveAllInactive();
}

TEST_F(gcEntityAttachTest, AChildAttachedDuringItsParentsFadeOutGoesWithIt)
{
    parent->Activate(true);
    // The fade lasts 40 ticks. After one update of 20, half is left, so the child attached then
    // starts at 1 - 20 / 40 = 0.5 and ends with its parent after the next 20.
    parent->FadeOut(cTimeValue(40), false);
    gcEntity::UpdateAll(cTimeValue(20));
    gcEntity* const child = Make("Child");
    child->AttachToParent(parent, -1, true);
    EXPECT_FLOAT_EQ(child->GetOpacity(), 0.5f) << "the parent's remaining fade";
    gcEntity::UpdateAll(cTimeValue(20));
    EXPECT_FALSE(parent->IsActive());
    EXPECT_FALSE(child->IsActive());
    // The end of a fade-out withdraws the wish too, so a later activation of the parent would not
    // bring this child back.
    EXPECT_FALSE(child->WantsActivation()) << "its own fade ended too";
}

TEST_F(gcEntityAttachTest, ANodeTheModelLacksGivesTheModelsOwnFrame)
{
    mOCS placed = mOCS::Identity();
    // An origin away from zero shows that the model's frame was written, since the frame passed in
    // starts as identity.
    placed.origin = mVec3 {4.0f, 5.0f, 6.0f};
    parent->SetLocalToWorld(placed);
    struct tCase {
        const char* node;
        bool searchChildren;
        bool found;
    };
    // The empty name asks for the model itself and counts as found. An unknown node returns false,
    // with or without the search of children, yet still fills in the model's frame, so a caller
    // can use the frame without testing the result.
    for (const tCase& ask : {tCase {"", false, true}, tCase {"Hand", false, false}, tCase {"Hand", true, false}}) {
        mOCS frame = mOCS::Identity();
        EXPECT_EQ(parent->GetNodeToWorld(cName(ask.node), ask.searchChildren, &frame), ask.found) << ask.node;
        EXPECT_EQ(frame.origin, placed.origin) << ask.node;
        EXPECT_EQ(parent->GetNodeToWorld(cName(ask.node))->origin, placed.origin) << ask.node;
    }
}

TEST_F(gcEntityAttachTest, ASubGeometryControllerSlotOutsideTheArrayIsEmpty)
{
    // One index lies below the range and one is the count itself, just past the last slot; both
    // must give null, as must slot 0 of this plain entity.
    for (const int index : {-1, 0, parent->GetNumSubGeoms()}) {
        EXPECT_EQ(parent->GetSubGeomController(index), nullptr) << index;
    }
}

} // namespace

// The messages an attachment sends, heard by the primary controller's state machine.
namespace {

using M = gcStateMessages;

// Both entities are made from one template and run the same machine, so a single tag in the log
// shows that only one of the two heard the message.
class gcEntityAttachMessagesTest : public StateMachineTest {
protected:
    gcEntityAttachMessagesTest()
    {
        machine->SetInitialStateRef(Ref(idle));
        OnDefault(machine, Sys(M::kAttached), "Attached");
        OnDefault(machine, Sys(M::kDetached), "Detached");
        // Set on the template's controller before the entities are made from it.
        rider->GetControllers().Get(0)->SetStateMachine(0, cHandleT<gcStateMachine>(machine));
        parent = scope.MakeEntity(rider, "Horse");
        child = scope.MakeEntity(rider, "Rider01");
        for (gcEntity* entity : {parent, child}) {
            entity->AddToWorld(&world);
        }
        // Entering the world may log, so the tests start from an empty log.
        TakeLog();
    }

    eWorld world;
    tEntityScope scope;
    gcStateMachine* machine = Machine("Rider");
    gcState* idle = State(machine, "Idle");
    gcEntityTemplate* rider = scope.MakeTemplate("Rider");
    gcEntity* parent = nullptr;
    gcEntity* child = nullptr;
};

TEST_F(gcEntityAttachMessagesTest, AttachingAgainAtTheSameNodeSaysNothingAndAtAnotherDetachesFirst)
{
    child->AttachToParent(parent, -1, false);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"Attached"});
    child->AttachToParent(parent, -1, false);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {});
    // The node changes while the parent stays the same, and the child still hears a full leave and
    // join, in that order.
    child->AttachToParent(parent, 2, false);
    EXPECT_EQ(TakeLog(), (std::vector<std::string> {"Detached", "Attached"}));
    child->Detach(false, false);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {"Detached"});
    child->Detach(false, false);
    EXPECT_EQ(TakeLog(), std::vector<std::string> {}) << "no parent, nothing to leave";
}

} // namespace
