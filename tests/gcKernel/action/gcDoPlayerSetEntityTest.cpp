// Player Set Entity: which slot each player value binds, rebinding and unbinding through the
// slot, the network client that binds nothing, the listing and the editor's records.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoPlayerSetEntity.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "net/PlayerSlotsTestSupport.h"
#include "gcKernel/value/gcValNumber.h"
#include "gcKernel/value/gcValVariable.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using PlayerSetEntity = gcDoPlayerSetEntity;
using EntityHelper = gcDesiredEntityHelper;

// Runs the action in event frames whose initiator is the entity to bind, then reads the binding
// from both ends: the entity handle in the gcPlayer slot and the player index in the entity. A new
// action's reference resolves to the initiator, so Action() picks the slot and Run() the entity.
// The fixture lends gcPlayer a world and puts g_NetState back afterwards, as both outlive a test.
// The remaining tests cover the listing, copying, visiting, editor records and the stored block.
class gcDoPlayerSetEntityTest : public ScriptDataTest {
protected:
    // m_world is a member and so fully built before this body hands out its address.
    gcDoPlayerSetEntityTest() { gcPlayer::SetWorld(&m_world); }
    ~gcDoPlayerSetEntityTest() override
    {
        delete m_action;
        g_NetState = m_savedNetState;
        // The members are destroyed after this body, so gcPlayer must let go of m_world here or it
        // would keep a dangling pointer.
        gcPlayer::SetWorld(nullptr);
    }

    // An action for the player value player and the initiator rule.
    PlayerSetEntity& Action(float player)
    {
        delete m_action;
        m_action = PlayerSetEntity::New(&m_pool, nullptr);
        m_action->GetPlayer() = gcValNumber::Make(&m_pool, player);
        return *m_action;
    }

    // Runs action in a frame whose initiator is initiator (none: no participant).
    float Run(const PlayerSetEntity& action, cBase* initiator)
    {
        // Set before the frame is built from m_params, so the frame sees this initiator and not
        // the one of an earlier run.
        m_params.initiator = initiator;
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }

    const tFreshPlayerSlots m_slots;
    tEntityWorld m_world;
    PlayerSetEntity* m_action = nullptr;
    const uint32_t m_savedNetState = g_NetState;
};

TEST_F(gcDoPlayerSetEntityTest, BindsTheSlotThePlayerValueNamesAndNoOther)
{
    struct Case {
        float player;
        int slot; // -1: none is bound
    };
    // The value is cut toward zero before the range check: 7.9 binds slot 7 and -0.5 binds slot 0,
    // while 8 and -1 lie just outside the slots 0 to 7. 1.0e9 stands for a value far past the end.
    const Case cases[] = {
        {0.0f, 0}, {7.0f, 7}, {7.9f, 7}, {-0.5f, 0}, {8.0f, -1}, {-1.0f, -1}, {1.0e9f, -1},
    };
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    for (const Case& c : cases) {
        // Both ends are cleared by hand, so a binding from the previous case cannot pass for this
        // one.
        tFreshPlayerSlots::Reset();
        hero->SetPlayerIndex(-1);
        EXPECT_EQ(Run(Action(c.player), hero), c.slot >= 0 ? 1.0f : 0.0f) << c.player;
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            // Every slot is compared, not just the named one; for a slot of -1 this demands that
            // all of them hold an empty handle.
            EXPECT_EQ(gcPlayer::Get(slot)->GetEntity(), slot == c.slot ? cHandle(hero) : cHandle())
                << c.player << " slot " << slot;
        }
        EXPECT_EQ(hero->GetPlayerIndex(), c.slot) << c.player;
    }
}

TEST_F(gcDoPlayerSetEntityTest, RebindingHandsTheSlotOverAndNoEntityUnbindsIt)
{
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    gcEntity* const crate = MakeLive<gcEntity>("Crate");
    // The same action object serves all the runs below, so Action() must not be called again in
    // this test.
    const PlayerSetEntity& action = Action(2.0f);
    ASSERT_EQ(Run(action, hero), 1.0f);
    ASSERT_EQ(hero->GetPlayerIndex(), 2);

    EXPECT_EQ(Run(action, crate), 1.0f);
    EXPECT_EQ(gcPlayer::Get(2)->GetEntity(), cHandle(crate));
    // Narrowed to a byte, both -1 and 255 read as 255, so the check accepts either form of no
    // player.
    EXPECT_EQ(static_cast<uint8_t>(hero->GetPlayerIndex()), 255) << "the previous entity has no player";
    EXPECT_EQ(crate->GetPlayerIndex(), 2);

    EXPECT_EQ(Run(action, nullptr), 1.0f) << "a reference that finds nothing still binds";
    EXPECT_FALSE(gcPlayer::Get(2)->HasEntity());
    EXPECT_EQ(static_cast<uint8_t>(crate->GetPlayerIndex()), 255);
    // Run() has already closed its frame, so this call has no initiator to find and takes the same
    // path as a null one.
    EXPECT_EQ(action.Evaluate(), 1.0f) << "outside a running script the reference finds none";
}

TEST_F(gcDoPlayerSetEntityTest, ANetworkClientLeavesTheBindingToTheHost)
{
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    // Only the network state differs from a normal run: the same player value and entity bind once
    // the client flag gives way to the hosting flag.
    g_NetState = kNetState_Networked | kNetState_Client;
    EXPECT_EQ(Run(Action(1.0f), hero), 0.0f);
    EXPECT_FALSE(gcPlayer::Get(1)->HasEntity());
    // The entity's side must stay untouched too, not just the slot.
    EXPECT_EQ(hero->GetPlayerIndex(), -1);
    g_NetState = kNetState_Networked | kNetState_Hosting;
    EXPECT_EQ(Run(Action(1.0f), hero), 1.0f) << "the host binds";
    EXPECT_EQ(gcPlayer::Get(1)->GetEntity(), cHandle(hero));
}

TEST_F(gcDoPlayerSetEntityTest, ListsThePlayerAndTheEntity)
{
    PlayerSetEntity& action = Action(3.0f);
    action.GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant2));
    // The middle part comes from the reference's own listing, so this test checks the text around
    // it and not how a reference is worded.
    EXPECT_EQ(TextOf(action), "Player[3.000].SetEntity( " + RuleText(action.GetEntity()) + " )");
    PlayerSetEntity* const empty = PlayerSetEntity::New(&m_pool, nullptr);
    // With no player value the listing falls back to a plain 0, without the decimals that a number
    // such as 3.000 gets.
    EXPECT_EQ(TextOf(*empty), "Player[0].SetEntity( " + RuleText(empty->GetEntity()) + " )");
    empty->CommentOut(true);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(TextOf(*empty).rfind("// Player[0]", 0), 0u);
    delete empty;
}

TEST_F(gcDoPlayerSetEntityTest, CopiesDeeplyAndVisitsThePlayerValueThenTheEntityReference)
{
    PlayerSetEntity& action = Action(0.0f);
    gcValVariable* const variable = gcValVariable::New(&m_pool, nullptr);
    variable->SetData(tScriptData::Get().variable);
    // Replaces the number from Action() with a variable, which gives the visit below an object to
    // reach behind the value.
    action.GetPlayer() = variable;
    action.GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant3, EntityHelper::kOriginator));
    PlayerSetEntity* const copy = static_cast<PlayerSetEntity*>(action.Copy(&m_pool, nullptr));
    ASSERT_NE(copy->GetPlayer().Get(), nullptr);
    // A different pointer shows that the value was duplicated rather than shared; the equal texts
    // then show that nothing was lost in the copy.
    EXPECT_NE(copy->GetPlayer().Get(), variable);
    EXPECT_EQ(TextOf(*copy), TextOf(action));
    delete copy;

    std::vector<cBase*> visited;
    // The lambda captures nothing so that it can be passed as a plain function; the list reaches
    // it through the context pointer.
    action.VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    // Order matters: the action comes first, then the player value and the variable it names, then
    // the entity reference followed by its relationship slot.
    const std::vector<cBase*> expected {
        &action, variable, tScriptData::Get().variable, &action.GetEntity(), &action.GetEntity().GetRelationshipSlot()};
    EXPECT_EQ(visited, expected);
}

TEST_F(gcDoPlayerSetEntityTest, ShowsThePlayerValueAndTheEntityReference)
{
    const cPropertyGroup* const group = PlayerSetEntity::Properties();
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetName(), "General");
    const cPropertyDesc* const player = group->GetFirst();
    ASSERT_NE(player, nullptr);
    EXPECT_STREQ(player->GetName(), "Player");
    EXPECT_STREQ(player->GetDescription(), "Player Id ( 1, 8 )");
    EXPECT_EQ(player->GetKind(), cPropertyKind(107));
    const cPropertyDesc* const entity = player->GetNext();
    ASSERT_NE(entity, nullptr);
    EXPECT_STREQ(entity->GetName(), "Entity");
    EXPECT_EQ(entity->GetKind(), cPropertyKind(133));
    // The end of the chain shows that the action has these two records and no third.
    EXPECT_EQ(entity->GetNext(), nullptr);
}

TEST_F(gcDoPlayerSetEntityTest, StoresThePlayerValueThenTheReferenceAndReadsOnlyVersionTwo)
{
    PlayerSetEntity& action = Action(4.0f);
    action.GetEntity().SetHelper(EntityHelper(EntityHelper::kParticipant1, EntityHelper::kParent));
    const auto writeByHand = [&action](unsigned int version) {
        return [&action, version](cFile& file) {
            cWriteBlock block(file, version);
            action.gcAction::Write(file);
            action.GetPlayer().Write(block);
            // Written to the file while the block is still open, so the reference lands inside it,
            // after the player value.
            action.GetEntity().Write(file);
        };
    };
    // Comparing bytes pins both the order of the fields and version 2, which a plain round trip
    // would not notice changing.
    EXPECT_EQ(WriteDataFile(m_folder.Path("set.dat"), [&](cFile& file) { action.Write(file); }),
        WriteDataFile(m_folder.Path("hand.dat"), writeByHand(2)));
    // The direct neighbours of version 2; both must be refused.
    for (const unsigned int version : {1u, 3u}) {
        const LogCapture log;
        PlayerSetEntity* const read = PlayerSetEntity::New(&m_pool, nullptr);
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("other.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        delete read;
    }
}

} // namespace
