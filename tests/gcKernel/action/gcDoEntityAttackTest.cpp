// Entity Attack: what each attack mode does to the primary controller's attack record and
// answers, the branch it checks only where it chains or cancels, the entity it leaves alone,
// the editor's rules, its listing, and its block in versions 4 and 3.

#include "../entity/controller/ControllerTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttack.h"
#include "gcKernel/entity/controller/gcEntityAttackSet.h"
#include "gcKernel/entity/controller/gcEntityAttackState.h"
#include "gcKernel/entity/controller/gcEntityCustomAttack.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using EntityAttack = gcDoEntityAttack;

// A walker whose controller template holds the attack set "Moves": "Punch" and "Kick" (each
// 200 ticks) and "Rest" without an attack.
class gcDoEntityAttackTest : public tControllerTest {
protected:
    // Times are answered in seconds at 600 ticks per second. One tick is the answer expected when
    // a begin finds an attack already running.
    static constexpr float kOneTick = 1.0f / 600.0f;
    // The animation has 200 ticks, so the ease-out takes 80 and 0.2 seconds remain.
    static constexpr float kPunchSeconds = 120.0f / 600.0f; // its length less the ease-out

    // The order matters: the enumeration must exist before the set refers to it, the set needs its
    // size before slots are filled, and the controller template gets its attack set before the
    // walker is spawned from it.
    gcDoEntityAttackTest()
    {
        moves = MakeLive<gcEnumeration>("Moves");
        for (const char* name : {"Punch", "Kick", "Rest"}) {
            gcEnumerationEntry* const entry = gcEnumerationEntry::New(&m_pool, moves);
            entry->SetName(name);
            gcEnumEntryRef ref;
            moves->AddNew(entry, &ref);
        }
        gcEntityControllerTemplate& controllerTemplate = *walkerTemplate->GetControllers()[0];
        gcEntityAttackSet* const set = gcEntityAttackSet::New(m_scope.Pool(), &controllerTemplate);
        set->SetEnumeration(cHandleT<gcEnumeration>(moves));
        // One slot per entry, with the slot number equal to the entry's index. Slots 0 and 1 are
        // filled below; slot 2 stays empty and is what makes "Rest" an entry without an attack.
        set->SetSize(3);
        controllerTemplate.GetAttackSets().Add(set);
        punch = Attack(*set, 0);
        kick = Attack(*set, 1);
        entity = Spawn(walkerTemplate, "Walker01");
        // The controller has to be made primary before GetPrimaryController is asked for it, and
        // the attack record is then taken from that controller.
        entity->SetPrimaryController(0, true);
        controller = entity->GetPrimaryController();
        record = controller->GetAttackState();
        m_params.initiator = entity;
        Choose(0);
    }
    ~gcDoEntityAttackTest() override { delete action; }

    // Makes an attack with a 200 tick animation and puts it in the given slot. The returned
    // pointer is what tests compare the record against, so it must be the very object in the set.
    gcEntityAttack* Attack(gcEntityAttackSet& set, int slot)
    {
        gcEntityAttack* const attack = gcEntityAttack::New(m_scope.Pool(), &set);
        attack->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(Animation("Move", 200, false)));
        set.SetObject(slot, attack);
        return attack;
    }
    // Picks an entry, not an attack; the attack is looked up through the controller's set when the
    // action runs. It also switches the type back to kController, undoing an earlier kCustom.
    void Choose(int entry)
    {
        action->SetAttackType(EntityAttack::kController);
        action->GetAttack().SetHelper(gcDesiredEnumerationEntryHelper(moves->Get(entry)));
    }
    // The branch is replaced even for modes that do not use it, which lets a test give such a mode
    // a value that would be refused elsewhere.
    void Ask(EntityAttack::gcEntityAttackFlags mode, float branch)
    {
        action->SetAttackMode(mode);
        action->GetBranch() = tConstant::Make(&m_pool, branch);
    }
    // A new frame is built from m_params on each call, so a test changes the acting entity just by
    // assigning m_params.initiator beforehand.
    float Run()
    {
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action->Evaluate();
    }
    // gcText writes into the local buffer, so the string is made from the buffer after GetText has
    // filled it.
    std::string Text() const
    {
        char line[gcText::kLineSize] = "";
        gcText text(line);
        action->GetText(text);
        return line;
    }

    gcEntityTemplate* walkerTemplate = MakeWalkerTemplate("Walker");
    gcEnumeration* moves = nullptr;
    const gcEntityAttack* punch = nullptr;
    const gcEntityAttack* kick = nullptr;
    gcEntity* entity = nullptr;
    gcEntityController* controller = nullptr;
    gcEntityAttackState* record = nullptr;
    EntityAttack* action = EntityAttack::New(&m_pool, nullptr);
};

TEST_F(gcDoEntityAttackTest, BeginningStartsTheAttackUnlessOneRunsAndForceReplacesIt)
{
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(Run(), kPunchSeconds);
    // Beginning only queues the attack and sets its animation as the next one. m_pAttack is not
    // set by the action, which is why the test sets it by hand below.
    EXPECT_EQ(record->m_pQueuedAttack, punch);
    EXPECT_EQ(controller->GetNextAnimation(), &punch->GetAnimationConfig());

    record->m_pAttack = punch; // as its animation started
    Choose(1);
    // With Punch running, a normal begin of Kick answers 1/600 of a second and leaves both the
    // running and the queued attack as they were. The answer is not zero, so it cannot be mistaken
    // for a refusal.
    EXPECT_FLOAT_EQ(Run(), kOneTick) << "a running attack stays";
    EXPECT_EQ(record->m_pAttack, punch);
    EXPECT_EQ(record->m_pQueuedAttack, punch);

    // Branch 7 would be refused when chaining, but a begin never looks at it. Forcing drops the
    // running attack and queues Kick in its place.
    Ask(EntityAttack::kForceAttack, 7.0f);
    EXPECT_FLOAT_EQ(Run(), kPunchSeconds) << "a branch outside 0 and 1 does not stop a begin";
    EXPECT_EQ(record->m_pAttack, nullptr);
    EXPECT_EQ(record->m_pQueuedAttack, kick);
    EXPECT_EQ(controller->GetNextAnimation(), &kick->GetAnimationConfig());
}

TEST_F(gcDoEntityAttackTest, ChainingFillsAnOpenBranchAndCancellingClosesIt)
{
    // With no attack running there is nothing to chain onto, so the attack goes into the queue
    // instead of a branch.
    Ask(EntityAttack::kChainAttack, 1.0f);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(record->m_pQueuedAttack, punch) << "with no attack running the chained one is next";

    record->m_pAttack = punch;
    Choose(1);
    // The branch is truncated, not rounded: 1.9 becomes 1 and fills m_pChain[1]. Rounding would
    // give 2 and be refused.
    Ask(EntityAttack::kChainAttack, 1.9f);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(record->m_pChain[1], kick);

    Ask(EntityAttack::kCancelChainAttack, 0.0f);
    // Ask has just set a constant 0; clearing it leaves no expression at all, which must count as
    // branch 0 too.
    action->GetBranch().Clear();
    EXPECT_EQ(Run(), 1.0f) << "an empty branch is branch 0";
    EXPECT_EQ(record->m_nClosedChains, 1u);
    // Chaining into the closed branch 0 still answers 1, so the answer alone does not tell whether
    // the attack was taken. Only the record shows that the branch stayed empty.
    Ask(EntityAttack::kChainAttack, 0.0f);
    EXPECT_EQ(Run(), 1.0f);
    EXPECT_EQ(record->m_pChain[0], nullptr) << "a closed branch takes nothing";

    // 2 and -1 lie just outside the two branches, 0 and 1. Both modes refuse them with 0, and the
    // checks after the loop show that the chained Kick and the closed branch were left alone.
    for (const float branch : {2.0f, -1.0f}) {
        for (const EntityAttack::gcEntityAttackFlags mode : {EntityAttack::kChainAttack, EntityAttack::kCancelChainAttack}) {
            SCOPED_TRACE(branch);
            Ask(mode, branch);
            EXPECT_EQ(Run(), 0.0f);
        }
    }
    EXPECT_EQ(record->m_pChain[1], kick);
    EXPECT_EQ(record->m_nClosedChains, 1u);
}

TEST_F(gcDoEntityAttackTest, ACustomAttackPlaysItsOwnAttack)
{
    gcEntityCustomAttack* const custom = MakeLive<gcEntityCustomAttack>("Jab");
    custom->GetConfig()->GetAnimationConfig().SetAnimation(cHandleT<eAnimation>(Animation("Jab", 300, false)));
    // The constructor's choice of Punch is still in the action. With the type set to kCustom it is
    // ignored and the custom attack's own config is queued.
    action->SetAttackType(EntityAttack::kCustom);
    action->GetCustomAttack().SetHelper(gcDesiredCustomAttackHelper(cHandleT<gcEntityCustomAttack>(custom)));
    // The same 80 tick ease-out comes off this 300 tick animation: 300 - 80 = 220.
    EXPECT_FLOAT_EQ(Run(), 220.0f / 600.0f);
    EXPECT_EQ(record->m_pQueuedAttack, custom->GetConfig());
}

TEST_F(gcDoEntityAttackTest, NoEntityControllerOrAttackAnswersZeroAndChangesNothing)
{
    // Each step runs the action and then looks at the queue. Nothing in this test may begin an
    // attack, or the null check would fail for every step after it.
    const auto expectNothing = [&](const char* what) {
        EXPECT_EQ(Run(), 0.0f) << what;
        EXPECT_EQ(record->m_pQueuedAttack, nullptr) << what;
    };
    Choose(2);
    expectNothing("an entry without an attack");
    action->SetAttackType(EntityAttack::kCustom);
    expectNothing("no custom attack");
    // A valid attack is chosen again, so the zeros that follow can only come from the entity.
    Choose(0);
    m_params.initiator = nullptr;
    expectNothing("no entity");
    m_params.initiator = Spawn(MakeWalkerTemplate("Bare", 0), "Bare01");
    expectNothing("no primary controller");

    m_params.initiator = entity;
    entity->SetNetClientId(3, nwConnectionHandle());
    // The net scope lasts until the end of the test, so this case comes last; placed earlier it
    // would also affect the others. The assert confirms that the entity really is controlled
    // elsewhere before the refusal is tested.
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    ASSERT_FALSE(entity->IsLocallyControlled());
    expectNothing("controlled elsewhere");
}

TEST_F(gcDoEntityAttackTest, TheEditorShowsWhatModeAndTypeUseAndTheTypeKeepsOnlyItsReference)
{
    const cPropertyGroup* const group = EntityAttack::Properties();
    EXPECT_STREQ(group->GetName(), "General");
    // Names are joined in list order, so the comparison checks the order of the properties as well
    // as their presence.
    std::string names;
    for (const cPropertyDesc* record = group->GetFirst(); record != nullptr; record = record->GetNext()) {
        names += std::string(record->GetName()) + ";";
    }
    EXPECT_EQ(names, "Entity;Attack Mode;Attack Type;Attack;Custom Attack;Branch;");
    struct tCase {
        EntityAttack::gcEntityAttackFlags mode;
        EntityAttack::gcAttackType type;
        bool attack, custom, branch;
    };
    // Branch shows only for chaining and cancelling. The two attack references follow the type,
    // except that cancelling needs no attack and hides both, as the last row shows with kCustom.
    const tCase cases[] = {
        {EntityAttack::kNormalAttack, EntityAttack::kController, true, false, false},
        {EntityAttack::kForceAttack, EntityAttack::kCustom, false, true, false},
        {EntityAttack::kChainAttack, EntityAttack::kController, true, false, true},
        {EntityAttack::kCancelChainAttack, EntityAttack::kCustom, false, false, true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(int {c.mode});
        action->SetAttackMode(c.mode);
        action->SetAttackType(c.type);
        EXPECT_EQ(group->FindProperty("Attack")->IsApplicable(*action), c.attack);
        EXPECT_EQ(group->FindProperty("Custom Attack")->IsApplicable(*action), c.custom);
        EXPECT_EQ(group->FindProperty("Branch")->IsApplicable(*action), c.branch);
    }

    const cPropertyDesc* const type = group->FindProperty("Attack Type");
    Choose(0);
    // SetValue stores the new type, and the notification that follows empties the reference the
    // new type does not use. Here that is the attack picked by Choose.
    ASSERT_TRUE(type->SetValue(*action, int32_t {EntityAttack::kCustom}));
    type->NotifyChanged(*action);
    EXPECT_TRUE(action->GetAttack().IsEmpty());
    action->GetCustomAttack().SetHelper(gcDesiredCustomAttackHelper(gcDesiredObjectHelper::kTempObject1));
    // Switching back drops the custom attack in turn, but does not bring the earlier controller
    // attack back, so both references end up empty.
    ASSERT_TRUE(type->SetValue(*action, int32_t {EntityAttack::kController}));
    type->NotifyChanged(*action);
    EXPECT_EQ(action->GetCustomAttack().GetHelper(), gcDesiredCustomAttackHelper());
    EXPECT_TRUE(action->GetAttack().IsEmpty()) << "both stay empty";
}

TEST_F(gcDoEntityAttackTest, TheListingSaysWhatTheModeDoes)
{
    action->GetBranch() = tConstant::Make(&m_pool, 1.0f);
    struct tCase {
        // An int and not the enum, because the last row uses 9, which is none of the four modes.
        // The listing then stops after the entity.
        int mode;
        const char* text;
    };
    const tCase cases[] = {
        {EntityAttack::kNormalAttack, "<Initiator>.BeginAttack( Moves.Punch )"},
        {EntityAttack::kChainAttack, "<Initiator>.ChainAttack( Moves.Punch ) in branch [1.000]"},
        {EntityAttack::kCancelChainAttack, "<Initiator>.EndAttackChain in branch [1.000]"},
        {EntityAttack::kForceAttack, "<Initiator>.ForceBeginAttack( Moves.Punch )"},
        {9, "<Initiator>"},
    };
    for (const tCase& c : cases) {
        action->SetAttackMode(static_cast<EntityAttack::gcEntityAttackFlags>(c.mode));
        EXPECT_EQ(Text(), c.text);
    }
    action->GetBranch().Clear();
    action->SetAttackMode(EntityAttack::kChainAttack);
    action->SetAttackType(EntityAttack::kCustom);
    EXPECT_EQ(Text(), "<Initiator>.ChainAttack( <none> ) in branch [0]");
}

TEST_F(gcDoEntityAttackTest, AVersionThreeBlockEndsAfterTheModeAndNamesAControllerAttack)
{
    for (const unsigned int version : {4u, 3u}) {
        SCOPED_TRACE(version);
        auto* const written = new (&m_pool, __FILE__, __LINE__) tScriptClassOfVersion<EntityAttack>(nullptr, version);
        // Each field gets a value that differs from what the reader starts with or falls back on,
        // so a field that was skipped cannot pass as read.
        written->GetEntity().SetHelper(gcDesiredEntityHelper(gcDesiredEntityHelper::kParticipant2));
        written->GetBranch() = tConstant::Make(&m_pool, 1.0f);
        written->GetAttack().SetHelper(gcDesiredEnumerationEntryHelper(moves->Get(1)));
        written->SetAttackMode(EntityAttack::kChainAttack);
        written->SetAttackType(EntityAttack::kCustom);
        written->GetCustomAttack().SetHelper(gcDesiredCustomAttackHelper(gcDesiredObjectHelper::kTempObject2));
        EntityAttack* const read = EntityAttack::New(&m_pool, nullptr);
        // The reader starts out as a custom attack with another object. For version 3 it must
        // therefore reset both fields itself; leaving them untouched would fail the checks below.
        read->SetAttackType(EntityAttack::kCustom);
        read->GetCustomAttack().SetHelper(gcDesiredCustomAttackHelper(gcDesiredObjectHelper::kTempObject3));
        EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("attack.dat"), [&](cFile& file) { written->Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); }));
        EXPECT_EQ(read->GetEntity().GetHelper(), written->GetEntity().GetHelper());
        EXPECT_FLOAT_EQ(read->GetBranch().Evaluate(), 1.0f);
        EXPECT_EQ(read->GetAttack().GetHelper(), written->GetAttack().GetHelper());
        EXPECT_EQ(read->GetAttackMode(), EntityAttack::kChainAttack);
        // Version 4 brings back the type and the custom attack as written. Version 3 stops before
        // them, so the same action comes back as kController with an empty custom attack, although
        // kCustom was set on the written one.
        if (version == 4) {
            EXPECT_EQ(read->GetAttackType(), EntityAttack::kCustom);
            EXPECT_EQ(read->GetCustomAttack().GetHelper(), written->GetCustomAttack().GetHelper());
        } else {
            EXPECT_EQ(read->GetAttackType(), EntityAttack::kController);
            EXPECT_EQ(read->GetCustomAttack().GetHelper(), gcDesiredCustomAttackHelper());
        }
        delete read;
        delete written;
    }
}

} // namespace
