// The loader thread and its jobs; these tests run under ThreadSanitizer too, so a main-thread
// step that touched the game object while the loader fills it would show as a race.

#include "gcKernel/kernel/gcBackgroundLoader.h"

#include "GameTestSupport.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/ui/gcLoadingScreen.h"

#include "eRuntime/system/eUser.h"

#include "cFoundation/memory/cMemPool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class gcBackgroundLoaderTest : public GameTest {
protected:
    ~gcBackgroundLoaderTest() override { gcBackgroundLoader::Get().Reset(); }

    // The game's file with one map and its events named, and a fresh game in its place.
    gcGame& SaveAndRenew()
    {
        gcGame& source = NewGame();
        NameEvents(source);
        cArray<cGUIDT<gcMap>> maps;
        maps.SetSize(1, cGUIDT<gcMap>(cGUID(0x4D, 1)));
        source.SetMaps(maps);
        GameFile(source);
        EXPECT_TRUE(source.Save());
        return NewGame();
    }
};

} // namespace

TEST_F(gcBackgroundLoaderTest, AStartWithoutAJobEndsWithTheErrorFlag)
{
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.Reset();
    loader.Start();
    loader.WaitForFinish();
    EXPECT_FALSE(loader.IsRunning());
    EXPECT_TRUE(loader.HasError());
}

TEST_F(gcBackgroundLoaderTest, TheGameJobFillsTheGameFromItsFile)
{
    gcGame& game = SaveAndRenew();
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.LoadGame();
    EXPECT_FALSE(loader.IsRunning());
    EXPECT_FALSE(loader.HasError());
    EXPECT_FALSE(loader.IsLoadingGame());
    ASSERT_EQ(game.GetMaps()->GetSize(), 1);
    EXPECT_EQ(EventText(game, gcGame::kOnPlayerLeft), "OnPlayerLeft");
}

TEST_F(gcBackgroundLoaderTest, AMissingGameFileIsAnErrorAndTheNextJobStartsClean)
{
    NewGame();
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.LoadGame();
    EXPECT_TRUE(loader.HasError());

    SaveAndRenew();
    loader.LoadGame();
    EXPECT_FALSE(loader.HasError());
}

TEST_F(gcBackgroundLoaderTest, AMapJobWithoutMapsEndsWithoutAMap)
{
    NewGame();
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.LoadMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), {});
    EXPECT_TRUE(loader.HasError());
    EXPECT_EQ(loader.GetLoadedMap(), nullptr);
}

// The loading loop runs the game's per-frame checks at least once; while the loader reads
// the game they leave it alone, and the first check after the load does its work.
TEST_F(gcBackgroundLoaderTest, TheGameIsLeftAloneWhileTheLoaderFillsIt)
{
    gcGame& game = SaveAndRenew();
    eUser::SetUserChanged(1, true);
    gcBackgroundLoader::Get().LoadGame();
    EXPECT_TRUE(eUser::UserChanged(1));
    game.Update(cTimeValue());
    EXPECT_FALSE(eUser::UserChanged(1));
}

// The object job loads into the current map with the map pool's allocator thread-safe only
// while it loads; a file that is missing is the job's error and leaves its entry empty.
TEST_F(gcBackgroundLoaderTest, TheObjectJobLoadsItsListIntoTheCurrentMap)
{
    gcGame& game = NewGame();
    gcMap* const map = game.CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithoutRegions);
    ASSERT_NE(map, nullptr);
    cGroup* const constants = map->GetGroup(gcMap::kConstants);
    gcConstant* const stored = gcConstant::New(cMemPool::GetPoolFromPtr(map), constants);
    constants->AddObject(stored, cGUID(0xC0, 1), false, false);
    cStr name;
    stored->GetFilename(&name);
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    ASSERT_TRUE(stored->Save());
    delete stored;

    const gcMap::cObjectLoad list[] = {{gcConstant::Type(), nullptr, cGUID(0xC0, 1), 0x200},
                                       {gcConstant::Type(), nullptr, cGUID(0xC0, 2), 0x400}};
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.StartObjectLoad(2, list);
    loader.WaitForFinish();
    EXPECT_TRUE(loader.HasError());
    ASSERT_EQ(loader.GetNumObjects(), 2);
    cObject* const loaded = map->FindObject(gcConstant::Type(), cGUID(0xC0, 1), false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loader.GetObjects()[0].object, loaded);
    EXPECT_EQ(loaded->GetDynamicallyLoadedFlags(), 0x200u);
    EXPECT_EQ(loader.GetObjects()[1].object, nullptr);
    EXPECT_FALSE(cMemPool::GetPoolFromPtr(map)->GetAllocator()->IsThreadSafe());

    loader.ClearObjects();
    EXPECT_EQ(loader.GetNumObjects(), 0);
    EXPECT_FALSE(loader.HasError());
    gcGame::DeleteMap();
}

// A map loads behind the screen the loader chooses, which the thread reads first (a screen
// without its file is logged by its GUID, and the map's load goes on): the given one; else
// the "Loading Screens" entry at the map's index when that list matches "Maps"; else the
// default; none while the initial cinematic is pending.
TEST_F(gcBackgroundLoaderTest, AMapLoadsBehindTheScreenTheGameChooses)
{
    const cGUIDT<gcMap> maps[] = {cGUIDT<gcMap>(cGUID(0x4D, 1)), cGUIDT<gcMap>(cGUID(0x4D, 2))};
    const cGUIDT<gcLoadingScreen> screens[] = {cGUIDT<gcLoadingScreen>(cGUID(0x5C, 1)),
        cGUIDT<gcLoadingScreen>(cGUID(0x5C, 2))};
    struct cCase {
        const char* name;
        cGUID given;
        int listed; // entries of "Loading Screens"
        bool pending;
        const char* read; // the GUID text of the screen read, null for none
    };
    const cCase cases[] = {
        {"given", cGUID(0x5C, 9), 2, false, "0000005C00000009"},
        {"by the map's index", cGUID(), 2, false, "0000005C00000002"},
        {"the default when the lists differ", cGUID(), 1, false, "0000005C00000001"},
        {"none while the initial cinematic is pending", cGUID(0x5C, 9), 2, true, nullptr},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.name);
        gcGame& game = NewGame();
        cArray<cGUIDT<gcMap>> mapList;
        mapList.SetSize(2, maps[0]);
        mapList[1] = maps[1];
        game.SetMaps(mapList);
        cArray<cGUIDT<gcLoadingScreen>> screenList;
        screenList.SetSize(c.listed, screens[0]);
        if (c.listed > 1) {
            screenList[1] = screens[1];
        }
        game.SetLoadingScreens(screenList);
        game.SetDefaultLoadingScreen(screens[0]);
        game.SetInitialCinematicPending(c.pending);

        const LogCapture log;
        gcBackgroundLoader& loader = gcBackgroundLoader::Get();
        loader.LoadMap(maps[1], cGUIDT<gcLoadingScreen>(c.given));
        EXPECT_TRUE(loader.HasError()) << "the map has no file";
        EXPECT_EQ(log.Contains("loading screen ["), c.read != nullptr);
        if (c.read != nullptr) {
            EXPECT_TRUE(log.Contains(std::string("loading screen [") + c.read + "] is missing"));
        }
        EXPECT_TRUE(log.Contains("map [0000004D00000002] did not load"));
    }
}

// The game loads behind the screen with its own GUID; the pool reset after the load deletes
// it, and the loading pool has no factory left.
TEST_F(gcBackgroundLoaderTest, TheGameLoadsBehindItsOwnScreenWhichTheResetDeletes)
{
    gcGame& source = NewGame();
    gcLoadingScreen* const screen = source.CreateLoadingScreen(cGUIDT<gcLoadingScreen>(source.GetGUID()));
    ASSERT_NE(screen, nullptr);
    cStr name;
    screen->GetFilename(&name);
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    ASSERT_TRUE(screen->Save());
    gcGame& game = SaveAndRenew();

    const LogCapture log;
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.LoadGame();
    EXPECT_FALSE(loader.HasError());
    EXPECT_EQ(game.GetMaps()->GetSize(), 1);
    EXPECT_FALSE(log.Contains("loading screen ["));
    EXPECT_EQ(gcLoadingScreen::Get(), nullptr);
    EXPECT_EQ(game.GetLoadingPool().GetFactory(), nullptr);

    std::filesystem::remove(name.Get());
    loader.LoadGame();
    EXPECT_FALSE(loader.HasError()) << "the game loads without its screen";
    EXPECT_TRUE(log.Contains("loading screen [0000000100000001] is missing"));
}
