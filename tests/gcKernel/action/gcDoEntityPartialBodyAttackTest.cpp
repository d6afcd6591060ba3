// Entity Attack Partial Body: the branch it checks before anything else, the partial body
// controller of its slot it activates and drives as Entity Attack drives the primary one,
// what it leaves alone, its listing, and its block in versions 4 and 3 with the slot.

#include "PartialBodyActionTestSupport.h"
#include "ScriptClassOfVersion.h"

#include "gcKernel/action/gcDoEntityPartialBodyAttack.h"

#include <gtest/gtest.h>

namespace {

using PartialBodyAttack = gcDoEntityPartialBodyAttack;

// Holds an action aimed at the upper slot with the wave attack chosen, and keeps the attack record
// of that slot's controller. The tests read the record directly, which shows whether the action
// changed the controller's own state. The action is created by its member initializer, before the
// constructor's body fills in its operands.
class gcDoEntityPartialBodyAttackTest : public tPartialBodyActionTest {
protected:
    gcDoEntityPartialBodyAttackTest()
    {
        Choose(action->GetPartialSlot(), upper);
        Choose(action->GetAttack(), gestures->Get(kWave));
        record = body->GetAttackState();
    }
    ~gcDoEntityPartialBodyAttackTest() override { delete action; }

    // Sets the mode and branch for the next runs. Both stay on the action until they are set
    // again.
    void Ask(PartialBodyAttack::gcEntityAttackFlags mode, float branch)
    {
        action->SetAttackMode(mode);
        action->GetBranch() = tConstant::Make(&m_pool, branch);
    }

    PartialBodyAttack* action = PartialBodyAttack::New(&m_pool, nullptr);
    gcEntityAttackState* record = nullptr;
};

TEST_F(gcDoEntityPartialBodyAttackTest, ABeginActivatesTheSlotsControllerAndStartsTheAttackOnItsRecord)
{
    ASSERT_NE(record, nullptr);
    // The controller has to start out inactive, or the check after the run could not show that the
    // begin activated it.
    ASSERT_FALSE(body->IsActive());
    EXPECT_FLOAT_EQ(Run(*action), 220.0f / 600.0f);
    EXPECT_TRUE(body->IsActive());
    EXPECT_EQ(record->m_pQueuedAttack, attacks[kWave]);
    EXPECT_EQ(body->GetNextAnimation(), &attacks[kWave]->GetAnimationConfig());

    record->m_pAttack = attacks[kWave]; // as its animation started
    // A different attack is chosen so that the forced begin can be told apart from the first one:
    // the queue must change from wave to spin.
    Choose(action->GetAttack(), gestures->Get(kSpin));
    EXPECT_FLOAT_EQ(Run(*action), kOneTick) << "a running attack stays";
    Ask(gcDoEntityAttack::kForceAttack, 0.0f);
    EXPECT_FLOAT_EQ(Run(*action), 220.0f / 600.0f);
    EXPECT_EQ(record->m_pQueuedAttack, attacks[kSpin]);
}

TEST_F(gcDoEntityPartialBodyAttackTest, ChainAndCancelWorkOnTheControllersOwnRecord)
{
    // The attack is marked as running by hand rather than through a begin, which leaves the
    // controller inactive and lets the last check show that chaining and cancelling do not
    // activate it.
    record->m_pAttack = attacks[kWave];
    Ask(gcDoEntityAttack::kCancelChainAttack, 1.0f);
    EXPECT_EQ(Run(*action), 1.0f);
    Ask(gcDoEntityAttack::kChainAttack, 1.0f);
    EXPECT_EQ(Run(*action), 1.0f);
    // Cancelling closed branch 1, so the later chain into it is dropped, although the action still
    // answers 1.0.
    EXPECT_EQ(record->m_pChain[1], nullptr) << "a closed branch takes nothing";
    // A fraction is accepted within the range: 0.5 counts as branch 0, which was not closed, so
    // the wave lands in the first chain entry.
    Ask(gcDoEntityAttack::kChainAttack, 0.5f);
    EXPECT_EQ(Run(*action), 1.0f);
    EXPECT_EQ(record->m_pChain[0], attacks[kWave]);
    EXPECT_FALSE(body->IsActive()) << "only a begin activates";
}

// The branch is checked before the mode is acted on. Even a begin, whose text shows no branch, is
// refused when the branch is 2 or -1, and a cancel closes nothing.
TEST_F(gcDoEntityPartialBodyAttackTest, ABranchOutsideZeroAndOneAnswersZeroInEveryMode)
{
    for (const float branch : {2.0f, -1.0f}) {
        for (const int mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(mode);
            Ask(static_cast<PartialBodyAttack::gcEntityAttackFlags>(mode), branch);
            EXPECT_EQ(Run(*action), 0.0f);
        }
    }
    EXPECT_FALSE(body->IsActive());
    EXPECT_EQ(record->m_pQueuedAttack, nullptr);
    EXPECT_EQ(record->m_nClosedChains, 0u);
}

TEST_F(gcDoEntityPartialBodyAttackTest, NoEntityControllerOrAttackAnswersZero)
{
    // A refusal has to be complete: besides the answer of 0.0, no attack may be queued and the
    // controller may not be activated.
    const auto expectNothing = [&](const char* what) {
        EXPECT_EQ(Run(*action), 0.0f) << what;
        EXPECT_EQ(record->m_pQueuedAttack, nullptr) << what;
        EXPECT_FALSE(body->IsActive()) << what;
    };
    Choose(action->GetAttack(), gestures->Get(kRest));
    expectNothing("an entry without an attack");
    // With kCustom the attack comes from the custom operand, which is still empty here.
    action->SetAttackType(gcDoEntityAttack::kCustom);
    expectNothing("no custom attack");
    Choose(action->GetAttack(), gestures->Get(kWave));
    Choose(action->GetPartialSlot(), lower);
    expectNothing("another slot");
    Choose(action->GetPartialSlot(), upper);
    m_params.initiator = nullptr;
    expectNothing("no entity");

    m_params.initiator = body->GetEntity();
    body->GetEntity()->SetNetClientId(3, nwConnectionHandle());
    const tNetStateScope net(kNetState_Networked | kNetState_Client, 1);
    ASSERT_FALSE(body->GetEntity()->IsLocallyControlled());
    expectNothing("controlled elsewhere");
}

TEST_F(gcDoEntityPartialBodyAttackTest, TheListingNamesThePartialBodyCallsButNotTheSlot)
{
    action->GetBranch() = tConstant::Make(&m_pool, 1.0f);
    // The index of each text is the number of its mode, because the loop below casts the index to
    // the mode, so the order must follow the enumeration. The branch is 1 throughout but shown
    // only for chaining and ending a chain, and ending a chain names no attack.
    const char* const texts[] = {
        "<Initiator>.BeginPartialBodyAttack( Gestures.Wave )",
        "<Initiator>.ChainPartialBodyAttack( Gestures.Wave ) in branch [1.000]",
        "<Initiator>.EndPartialBodyAttackChain in branch [1.000]",
        "<Initiator>.ForceBeginPartialBodyAttack( Gestures.Wave )",
    };
    for (int mode = 0; mode < 4; ++mode) {
        action->SetAttackMode(static_cast<PartialBodyAttack::gcEntityAttackFlags>(mode));
        EXPECT_EQ(Text(*action), texts[mode]);
    }
}

TEST_F(gcDoEntityPartialBodyAttackTest, AVersionThreeBlockEndsAfterTheSlotAndNamesAControllerAttack)
{
    for (const unsigned int version : {4u, 3u}) {
        SCOPED_TRACE(version);
        auto* const written = new (&m_pool, __FILE__, __LINE__) tScriptClassOfVersion<PartialBodyAttack>(nullptr, version);
        written->GetBranch() = tConstant::Make(&m_pool, 1.0f);
        Choose(written->GetAttack(), gestures->Get(kSpin));
        written->SetAttackMode(gcDoEntityAttack::kCancelChainAttack);
        Choose(written->GetPartialSlot(), lower);
        written->SetAttackType(gcDoEntityAttack::kCustom);
        written->GetCustomAttack().SetHelper(gcDesiredCustomAttackHelper(gcDesiredObjectHelper::kTempObject2));
        PartialBodyAttack* const read = PartialBodyAttack::New(&m_pool, nullptr);
        // The reading action starts as kCustom, so the version 3 pass shows that the read itself
        // sets kController. Starting from kController would hide a read that left the type alone.
        read->SetAttackType(gcDoEntityAttack::kCustom);
        EXPECT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("attack.dat"), [&](cFile& file) { written->Write(file); },
            [&](cFile& file) { return read->Read(file, &m_pool); }));
        EXPECT_FLOAT_EQ(read->GetBranch().Evaluate(), 1.0f);
        EXPECT_EQ(read->GetAttack().GetHelper(), written->GetAttack().GetHelper());
        EXPECT_EQ(read->GetAttackMode(), gcDoEntityAttack::kCancelChainAttack);
        EXPECT_EQ(read->GetPartialSlot().GetHelper(), written->GetPartialSlot().GetHelper());
        EXPECT_EQ(read->GetAttackType(), version == 4 ? gcDoEntityAttack::kCustom : gcDoEntityAttack::kController);
        // The custom attack is stored from version 4 on. After a version 3 read the helpers must
        // differ, which shows that the operand was not taken from the block.
        EXPECT_EQ(read->GetCustomAttack().GetHelper() == written->GetCustomAttack().GetHelper(), version == 4);
        delete read;
        delete written;
    }
}

} // namespace
