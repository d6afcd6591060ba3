// The loader thread and its jobs; these tests run under ThreadSanitizer too, so a main-thread
// step that touched the game object while the loader fills it would show as a race.

#include "gcKernel/kernel/gcBackgroundLoader.h"

#include "GameTestSupport.h"

#include "eRuntime/system/eUser.h"

#include <gtest/gtest.h>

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
