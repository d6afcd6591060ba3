// Player Set Entity: which slot each player value binds, rebinding and unbinding through the
// slot, the network client that binds nothing, the listing and the editor's records.

#include "ScriptDataTestSupport.h"

#include "gcKernel/action/gcDoPlayerSetEntity.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

namespace {

using A = gcDoPlayerSetEntity;
using H = gcDesiredEntityHelper;

// The entities as the slots see them: a slot's binding sets the entity's player index.
class tEntityWorld : public gcPlayerWorld {
public:
    void SetPlayerIndex(cHandle entity, int player) override
    {
        if (gcEntity* const found = cHandleT<gcEntity>(entity).Get()) {
            found->SetPlayerIndex(player);
        }
    }
};

class gcDoPlayerSetEntityTest : public ScriptDataTest {
protected:
    gcDoPlayerSetEntityTest()
    {
        ResetPlayers();
        gcPlayer::SetWorld(&m_world);
    }
    ~gcDoPlayerSetEntityTest() override
    {
        delete m_action;
        g_NetState = m_savedNetState;
        ResetPlayers();
        gcPlayer::SetWorld(nullptr);
    }

    static void ResetPlayers()
    {
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
    }

    // An action for the player value player and the initiator rule.
    A& Action(float player)
    {
        delete m_action;
        m_action = A::New(&m_pool, nullptr);
        m_action->GetPlayer() = gcValNumber::Make(&m_pool, player);
        return *m_action;
    }

    // Runs action in a frame whose initiator is initiator (none: no participant).
    float Run(const A& action, cBase* initiator)
    {
        m_params.initiator = initiator;
        const gcEvent::gcStack frame(nullptr, m_params, m_data);
        return action.Evaluate();
    }

    tEntityWorld m_world;
    A* m_action = nullptr;
    const uint32_t m_savedNetState = g_NetState;
};

TEST_F(gcDoPlayerSetEntityTest, BindsTheSlotThePlayerValueNamesAndNoOther)
{
    struct Case {
        float player;
        int slot; // -1: none is bound
    };
    const Case cases[] = {
        {0.0f, 0}, {7.0f, 7}, {7.9f, 7}, {-0.5f, 0}, {8.0f, -1}, {-1.0f, -1}, {1.0e9f, -1},
    };
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    for (const Case& c : cases) {
        ResetPlayers();
        hero->SetPlayerIndex(-1);
        EXPECT_EQ(Run(Action(c.player), hero), c.slot >= 0 ? 1.0f : 0.0f) << c.player;
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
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
    const A& action = Action(2.0f);
    ASSERT_EQ(Run(action, hero), 1.0f);
    ASSERT_EQ(hero->GetPlayerIndex(), 2);

    EXPECT_EQ(Run(action, crate), 1.0f);
    EXPECT_EQ(gcPlayer::Get(2)->GetEntity(), cHandle(crate));
    EXPECT_EQ(static_cast<uint8_t>(hero->GetPlayerIndex()), 255) << "the previous entity has no player";
    EXPECT_EQ(crate->GetPlayerIndex(), 2);

    EXPECT_EQ(Run(action, nullptr), 1.0f) << "a reference that finds nothing still binds";
    EXPECT_FALSE(gcPlayer::Get(2)->HasEntity());
    EXPECT_EQ(static_cast<uint8_t>(crate->GetPlayerIndex()), 255);
    EXPECT_EQ(action.Evaluate(), 1.0f) << "outside a running script the reference finds none";
}

TEST_F(gcDoPlayerSetEntityTest, ANetworkClientLeavesTheBindingToTheHost)
{
    gcEntity* const hero = MakeLive<gcEntity>("Hero");
    g_NetState = kNetState_Networked | kNetState_Client;
    EXPECT_EQ(Run(Action(1.0f), hero), 0.0f);
    EXPECT_FALSE(gcPlayer::Get(1)->HasEntity());
    EXPECT_EQ(hero->GetPlayerIndex(), -1);
    g_NetState = kNetState_Networked | kNetState_Hosting;
    EXPECT_EQ(Run(Action(1.0f), hero), 1.0f) << "the host binds";
    EXPECT_EQ(gcPlayer::Get(1)->GetEntity(), cHandle(hero));
}

TEST_F(gcDoPlayerSetEntityTest, ListsThePlayerAndTheEntity)
{
    A& action = Action(3.0f);
    action.GetEntity().SetHelper(H(H::kParticipant2));
    EXPECT_EQ(TextOf(action), "Player[3.000].SetEntity( " + RuleText(action.GetEntity()) + " )");
    A* const empty = A::New(&m_pool, nullptr);
    EXPECT_EQ(TextOf(*empty), "Player[0].SetEntity( " + RuleText(empty->GetEntity()) + " )");
    empty->CommentOut(true);
    EXPECT_EQ(TextOf(*empty).rfind("// Player[0]", 0), 0u);
    delete empty;
}

TEST_F(gcDoPlayerSetEntityTest, ShowsThePlayerValueAndTheEntityReference)
{
    const cPropertyGroup* const group = A::Properties();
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
    EXPECT_EQ(entity->GetNext(), nullptr);
}

} // namespace
