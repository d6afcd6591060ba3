// The loader thread and its jobs; these tests run under ThreadSanitizer too, so a main-thread
// step that touched the game object while the loader fills it would show as a race.

#include "gcKernel/kernel/gcBackgroundLoader.h"

#include "GameTestSupport.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcConstant.h"

#include "eRuntime/system/eUser.h"

#include "cFoundation/memory/cMemPool.h"

#include <gtest/gtest.h>

#include <filesystem>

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
