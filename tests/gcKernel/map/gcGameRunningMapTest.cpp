// The map's answers to what the low folders ask of the running map: no world, the default
// gravity and no place in a game before a map is made and after it goes; the map's own world,
// gravity, run, pause and index in the game's map list while it is current.

#include "../kernel/GameTestSupport.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcRunningMap.h"

#include <gtest/gtest.h>

namespace {

using gcGameRunningMapTest = GameTest;

void ExpectNoMap()
{
    const gcRunningMap& running = gcRunningMap::Get();
    EXPECT_EQ(running.GetWorld(), nullptr);
    EXPECT_EQ(running.GetGravity().z, gcRunningMap::kDefaultGravity.z);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_FALSE(running.IsPaused());
    EXPECT_FALSE(running.IsFullscreenStreamedCinematicInProgress());
    int index = 7;
    EXPECT_FALSE(running.GetIndexInGame(&index));
    EXPECT_EQ(index, 7);
}

TEST_F(gcGameRunningMapTest, AnswersForTheCurrentMapOnly)
{
    gcGame& game = NewGame();
    ExpectNoMap();

    gcMap* const map = game.CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 2)), gcConfig::kWithoutRegions);
    ASSERT_NE(map, nullptr);
    map->SetGravity(mVec3(1.0f, 2.0f, -3.0f));
    const gcRunningMap& running = gcRunningMap::Get();
    EXPECT_EQ(running.GetWorld(), map->GetWorld());
    EXPECT_EQ(running.GetGravity().x, 1.0f);
    EXPECT_EQ(running.GetGravity().z, -3.0f);
    EXPECT_FALSE(running.IsRunning());
    map->SetFlag(gcMap::kFlag_Running | gcMap::kFlag_Paused, true);
    EXPECT_TRUE(running.IsRunning());
    EXPECT_TRUE(running.IsPaused());

    int index = 0;
    EXPECT_TRUE(running.GetIndexInGame(&index));
    EXPECT_EQ(index, -1); // a map the game does not list
    cArray<cGUIDT<gcMap>> maps;
    maps.SetSize(2, cGUIDT<gcMap>(map->GetGUID()));
    maps[0] = cGUIDT<gcMap>(cGUID(0x4D, 1));
    game.SetMaps(maps);
    EXPECT_TRUE(running.GetIndexInGame(&index));
    EXPECT_EQ(index, 1);

    gcGame::DeleteMap();
    ExpectNoMap();
}

} // namespace
