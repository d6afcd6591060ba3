// The game's answers to the player slots: binding a slot to an entity gives the entity the
// slot's player index (and takes it from the entity it had), a slot's viewport names that
// viewport's camera, and the slots' events are the game object's and the current map's.

#include "MapTestSupport.h"

#include "../net/PlayerSlotsTestSupport.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/map/gcGamePlayerWorld.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/ui/gcViewport.h"

#include "cFoundation/object/cManager.h"

#include <gtest/gtest.h>

namespace {

// Checks that the gcGamePlayerWorld singleton answers the player slots from the running game and
// map. The fixture makes the viewports, installs that world in gcPlayer and registers two
// entities; the tests then act through a slot or ask the world directly. Slots and world are
// static state, so the destructor resets both for the next test.
class gcGamePlayerWorldTest : public MapFixture {
protected:
    gcGamePlayerWorldTest()
    {
        gcViewport::ConstructAll();
        gcPlayer::SetWorld(&m_world);
        uint32_t n = 0;
        for (gcEntity* const entity : {m_first, m_second}) {
            // The counter gives the entities distinct GUIDs, (0x6A9, 1) and (0x6A9, 2), before
            // each is added to the manager.
            entity->SetGUID(cGUID(0x6A9u, ++n));
            EXPECT_TRUE(cManager::Add(entity));
        }
    }
    ~gcGamePlayerWorldTest() override
    {
        // The slots are reset first, while the world and the entities a test may have bound still
        // exist.
        tFreshPlayerSlots::Reset();
        gcPlayer::SetWorld(nullptr);
        delete m_second;
        delete m_first;
    }

    gcGamePlayerWorld& m_world = gcGamePlayerWorld::Get();
    const tFreshPlayerSlots m_slots;
    // Both come from the pool of the base fixture's map, which is built before these members and
    // outlives the deletes in the destructor.
    gcEntity* m_first = gcEntity::New(PoolOf(m_map), nullptr);
    gcEntity* m_second = gcEntity::New(PoolOf(m_map), nullptr);
};

TEST_F(gcGamePlayerWorldTest, ABoundEntityCarriesItsSlotsIndexUntilTheSlotTakesAnother)
{
    gcPlayer& player = *gcPlayer::Get(2);
    player.SetEntity(cHandle(m_first));
    EXPECT_EQ(m_first->GetPlayerIndex(), 2);
    EXPECT_EQ(m_first->GetPlayer(), &player);

    // Slot 2 is not cleared first, so the -1 on the first entity must come from this rebinding
    // alone.
    player.SetEntity(cHandle(m_second));
    EXPECT_EQ(m_first->GetPlayerIndex(), -1);
    EXPECT_EQ(m_first->GetPlayer(), nullptr);
    EXPECT_EQ(m_second->GetPlayerIndex(), 2);

    player.SetEntity(cHandle());
    EXPECT_EQ(m_second->GetPlayerIndex(), -1);
}

TEST_F(gcGamePlayerWorldTest, ASlotsViewportNamesThatViewportsCamera)
{
    gcPlayer& player = *gcPlayer::Get(0);
    // Slot 0 with viewport 4 shows that the camera follows the assigned viewport, not the slot's
    // index.
    for (const int viewport : {0, 4}) {
        player.SetViewport(viewport);
        EXPECT_EQ(player.GetCamera(), &gcViewport::Get(viewport)->GetCamera()) << "viewport " << viewport;
    }
    // Valid indices end at kNumViewports - 1; one past the end and -1 both give null.
    EXPECT_EQ(m_world.GetViewportCamera(gcViewport::kNumViewports), nullptr);
    EXPECT_EQ(m_world.GetViewportCamera(-1), nullptr);
}

TEST_F(gcGamePlayerWorldTest, TheSlotsEventsAreTheGamesAndTheCurrentMaps)
{
    const struct {
        gcPlayerWorld::gcPlayerEvent event;
        gcGame::gcEvents game;
        gcMap::gcEvents map;
    } cases[] = {
        {gcPlayerWorld::kOnPlayerJoining, gcGame::kOnPlayerJoining, gcMap::kOnPlayerJoining},
        {gcPlayerWorld::kOnPlayerJoined, gcGame::kOnPlayerJoined, gcMap::kOnPlayerJoined},
        {gcPlayerWorld::kOnPlayerLeft, gcGame::kOnPlayerLeft, gcMap::kOnPlayerLeft},
        {gcPlayerWorld::kOnPlayerAssigned, gcGame::kOnPlayerAssigned, gcMap::kOnPlayerAssigned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.event));
        // Addresses are compared, so an equal copy of the event would fail.
        EXPECT_EQ(m_world.GetGameEvent(c.event), &m_game.GetEvent(c.game));
        EXPECT_EQ(m_world.GetMapEvent(c.event), &m_map.GetEvent(c.map));
    }
    EXPECT_TRUE(m_world.HasMap());
    EXPECT_EQ(m_world.GetMapInstanceId(), m_map.GetInstanceId());
}

} // namespace
