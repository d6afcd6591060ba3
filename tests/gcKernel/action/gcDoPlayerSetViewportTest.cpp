// Player Set Viewport: the viewport index each pair of values sets, the warning for a
// viewport no layout made active, its answer, the listing and the editor's records.

#include "ScriptTestSupport.h"

#include "gcKernel/action/gcDoPlayerSetViewport.h"
#include "gcKernel/net/gcPlayer.h"
#include "net/PlayerSlotsTestSupport.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using PlayerSetViewport = gcDoPlayerSetViewport;

// Evaluates the action for pairs of player and viewport values and reads the viewport index back
// from the gcPlayer slots. As the action answers 0 whatever happens, only the slots and the
// captured log show what it did. The fixture builds the viewports and then chooses a layout, in
// that order, which leaves viewport 1 active and viewport 2 inactive for the warning test.
// Action() owns the current action and deletes it on the next call.
class gcDoPlayerSetViewportTest : public ScriptTest {
protected:
    gcDoPlayerSetViewportTest()
    {
        // EXPECT is used because a fatal assertion cannot end the test from inside a constructor.
        EXPECT_TRUE(gcViewport::ConstructAll());
        gcViewport::SetConfig(gcViewport::k2x1);
    }
    ~gcDoPlayerSetViewportTest() override
    {
        delete m_action;
        // The viewports are static, so the chosen layout would otherwise reach the next test.
        gcViewport::ResetAll();
    }

    PlayerSetViewport& Action(float player, float viewport)
    {
        delete m_action;
        m_action = PlayerSetViewport::New(&m_pool, nullptr);
        m_action->GetPlayer() = gcValNumber::Make(&m_pool, player);
        m_action->GetViewport() = gcValNumber::Make(&m_pool, viewport);
        return *m_action;
    }

    const tFreshPlayerSlots m_slots;
    PlayerSetViewport* m_action = nullptr;
};

TEST_F(gcDoPlayerSetViewportTest, SetsTheSlotsViewportOnlyForASlotAndViewportInRange)
{
    struct Case {
        float player, viewport;
        int slot; // -1: no slot changes
        int expected;
    };
    // Both values are cut toward zero and then checked: (7.5, 0.9) gives slot 7 viewport 0, and
    // (-0.9, 1) gives slot 0 viewport 1. Players run from 0 to 7 and viewports from 0 to 4; one
    // value out of range is enough to leave all slots alone.
    const Case cases[] = {
        {0.0f, 1.0f, 0, 1}, {7.5f, 0.9f, 7, 0}, {3.0f, 4.0f, 3, 4}, {-0.9f, 1.0f, 0, 1},
        {8.0f, 1.0f, -1, 0}, {-1.0f, 1.0f, -1, 0}, {2.0f, 5.0f, -1, 0}, {2.0f, -1.0f, -1, 0},
    };
    for (const Case& c : cases) {
        // Puts each slot back to -1, the value expected below wherever nothing was set.
        tFreshPlayerSlots::Reset();
        // Some cases may name a viewport the layout leaves inactive; the capture takes up the
        // resulting warning.
        const LogCapture log;
        EXPECT_EQ(Action(c.player, c.viewport).Evaluate(), 0.0f) << "the action always answers 0";
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            EXPECT_EQ(gcPlayer::Get(slot)->GetViewport(), slot == c.slot ? c.expected : -1)
                << c.player << ", " << c.viewport << " slot " << slot;
        }
    }
}

TEST_F(gcDoPlayerSetViewportTest, AnInactiveViewportIsTakenWithAWarning)
{
    // The test rests on these two states, so it stops if the layout ever activates other
    // viewports.
    ASSERT_TRUE(gcViewport::Get(1)->IsActive());
    ASSERT_FALSE(gcViewport::Get(2)->IsActive());
    {
        // The inner scope ends this capture before the next one starts, keeping the silent run
        // apart from the one that warns.
        const LogCapture log;
        Action(1.0f, 1.0f).Evaluate();
        EXPECT_TRUE(log.Messages().empty());
    }
    const LogCapture log;
    Action(6.0f, 2.0f).Evaluate();
    EXPECT_TRUE(log.Contains("Setting Player[6] to inactive viewport [2]"));
    // The warning does not hold the change back: slot 6 still gets viewport 2.
    EXPECT_EQ(gcPlayer::Get(6)->GetViewport(), 2);
}

TEST_F(gcDoPlayerSetViewportTest, ListsThePlayerAndTheViewport)
{
    EXPECT_EQ(TextOf(Action(1.0f, 3.0f)), "Player[1.000].SetViewport( 3.000 )");
    PlayerSetViewport* const empty = PlayerSetViewport::New(&m_pool, nullptr);
    // A missing value is listed as a plain 0, while a set one has three decimals.
    EXPECT_EQ(TextOf(*empty), "Player[0].SetViewport( 0 )");
    delete empty;
}

TEST_F(gcDoPlayerSetViewportTest, ShowsThePlayerAndTheViewportValues)
{
    const cPropertyGroup* const group = PlayerSetViewport::Properties();
    ASSERT_NE(group, nullptr);
    EXPECT_STREQ(group->GetName(), "General");
    const struct {
        const char* name;
        const char* description;
    } expected[] = {{"Player", "Player Id ( 1, 8 )"}, {"Viewport", ""}};
    const cPropertyDesc* record = group->GetFirst();
    for (const auto& e : expected) {
        ASSERT_NE(record, nullptr) << e.name;
        EXPECT_STREQ(record->GetName(), e.name);
        EXPECT_STREQ(record->GetDescription(), e.description);
        EXPECT_EQ(record->GetKind(), cPropertyKind(107)) << e.name;
        record = record->GetNext();
    }
    // Fails if a further record follows the two expected ones.
    EXPECT_EQ(record, nullptr);
}

TEST_F(gcDoPlayerSetViewportTest, StoresBothValuesInOrderAndReadsOnlyVersionFour)
{
    const TemporaryDataFolder folder;
    PlayerSetViewport& action = Action(5.0f, 2.0f);
    // Rebuilds the block by hand: the base action, then the player value, then the viewport value.
    const auto writeByHand = [&action](unsigned int version) {
        return [&action, version](cFile& file) {
            cWriteBlock block(file, version);
            action.gcAction::Write(file);
            action.GetPlayer().Write(block);
            action.GetViewport().Write(block);
        };
    };
    // Equal bytes prove the field order and the version number 4 together.
    EXPECT_EQ(WriteDataFile(folder.Path("set.dat"), [&](cFile& file) { action.Write(file); }),
        WriteDataFile(folder.Path("hand.dat"), writeByHand(4)));
    // One version on either side of 4, both to be refused.
    for (const unsigned int version : {3u, 5u}) {
        const LogCapture log;
        PlayerSetViewport* const read = PlayerSetViewport::New(&m_pool, nullptr);
        EXPECT_FALSE(WriteThenReadInOuterBlock(folder.Path("other.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        delete read;
    }
}

} // namespace
