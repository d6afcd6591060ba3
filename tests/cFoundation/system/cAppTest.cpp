#include "cFoundation/system/cApp.h"

#include <gtest/gtest.h>

#include <SDL.h>

// The quit flag stays set for the rest of the process, so the quit test comes last.

TEST(cAppTest, RunsUntilRestartingAndQueuesNoEventsOfItsOwn)
{
    EXPECT_TRUE(cUpdateOS());
    EXPECT_NE(SDL_WasInit(SDL_INIT_EVENTS), 0u);

    cRestartApp(true);
    EXPECT_TRUE(cIsAppRestarting());
    EXPECT_FALSE(cUpdateOS());
    cRestartedApp(cIsAppRestarting());
    EXPECT_TRUE(cIsAppRestarted());

    cRestartApp(false);
    EXPECT_FALSE(cIsAppRestarting());
    EXPECT_TRUE(cUpdateOS());
    EXPECT_FALSE(SDL_HasEvent(SDL_QUIT));
}

TEST(cAppTest, DeviceChangeReachesTheCallbackUntilCleared)
{
    int calls = 0;
    const cDeviceChangeCallback count = [](void* user) { ++*static_cast<int*>(user); };
    cNotifyDeviceChange(); // none set
    cSetDeviceChangeNotify(count, &calls);
    cNotifyDeviceChange();
    EXPECT_EQ(calls, 1);
    cSetDeviceChangeNotify(nullptr, nullptr);
    cNotifyDeviceChange();
    EXPECT_EQ(calls, 1);
}

TEST(cAppTest, QuitStopsEveryLaterUpdateEvenAfterTheEventIsGone)
{
    cQuitApp();
    EXPECT_TRUE(SDL_HasEvent(SDL_QUIT));
    EXPECT_FALSE(cUpdateOS());
    EXPECT_TRUE(SDL_HasEvent(SDL_QUIT)); // left for whoever reads the queue

    SDL_FlushEvent(SDL_QUIT);
    EXPECT_FALSE(cUpdateOS());
    cRestartApp(false);
    EXPECT_FALSE(cUpdateOS());
}
