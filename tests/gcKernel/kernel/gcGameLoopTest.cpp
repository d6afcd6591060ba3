// The restart loop over the game's file, and the demo step. Each test runs in a process of its
// own (CTest): the quit request and the demo step's state last as long as the process.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcKernel.h"

#include "GameTestSupport.h"

#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cCommandLine.h"

#include <gtest/gtest.h>

TEST_F(GameTest, TheRestartLoopFailsWithoutTheGamesFile)
{
    delete gcGame::Get();
    EXPECT_FALSE(gcGame::Run());
    EXPECT_EQ(gcGame::Get(), nullptr);
    EXPECT_TRUE(m_log.Contains("did not load"));
}

TEST_F(GameTest, AQuitRequestEndsThePassAfterTheGameLoaded)
{
    gcGame& source = NewGame();
    GameFile(source);
    ASSERT_TRUE(source.Save());
    delete &source;
    cQuitApp();
    EXPECT_TRUE(gcGame::Run());
    EXPECT_EQ(gcGame::Get(), nullptr);
    EXPECT_FALSE(cIsAppRestarted());
}

TEST(gcKernelDemoTest, WithoutTheDemoOptionNothingHappens)
{
    cSetCommandLine("/attract");
    gcKernel::Update(cTimeValue::FromSeconds(2000.0f), true);
    EXPECT_TRUE(cUpdateOS());
}

TEST(gcKernelDemoTest, AttractModeQuitsAtTheFirstStepSinceNoMoviePlays)
{
    cSetCommandLine("/demo /attract");
    gcKernel::Update(cTimeValue(), true);
    EXPECT_FALSE(cUpdateOS());
}

TEST(gcKernelDemoTest, ADemoRunQuitsAfterItsTime)
{
    cSetCommandLine("/demo");
    gcKernel::Update(cTimeValue(), true);
    gcKernel::Update(cTimeValue::FromSeconds(gcKernel::kDemoRunSeconds - 1.0f), true);
    EXPECT_TRUE(cUpdateOS());
    gcKernel::Update(cTimeValue::FromSeconds(2.0f), true);
    EXPECT_FALSE(cUpdateOS());
}
