// The game object's answers to what the entities and dialogs ask of it: its dynamic-instance
// pool, its global interface events and the achievement rules while it exists, nothing
// before or after.

#include "GameTestSupport.h"

#include "gcKernel/kernel/eAchievementSystem.h"
#include "gcKernel/script/gcRunningGame.h"

#include <gtest/gtest.h>

namespace {

using gcGameRunningGameTest = GameTest;

TEST_F(gcGameRunningGameTest, AnswersForTheCurrentGameOnly)
{
    struct tCase {
        gcRunningGame::gcUIEvent asked;
        gcGame::gcEvents event;
    };
    const tCase cases[] = {{gcRunningGame::kOnUIFocusedChanged, gcGame::kOnUIFocusedChanged},
        {gcRunningGame::kOnUIConfirm, gcGame::kOnUIConfirm}, {gcRunningGame::kOnUIBack, gcGame::kOnUIBack}};
    EXPECT_EQ(gcRunningGame::Get().GetDynamicInstancesPool(), nullptr);

    gcGame& game = NewGame();
    const gcRunningGame& running = gcRunningGame::Get();
    EXPECT_EQ(running.GetDynamicInstancesPool(), game.GetDynamicInstancesPool());
    for (const tCase& c : cases) {
        EXPECT_EQ(running.GetUIEvent(c.asked), &game.GetEvent(c.event)) << c.asked;
    }

    gcGame::DeleteGame();
    EXPECT_EQ(gcRunningGame::Get().GetDynamicInstancesPool(), nullptr);
    EXPECT_EQ(gcRunningGame::Get().GetUIEvent(gcRunningGame::kOnUIBack), nullptr);
}

TEST_F(gcGameRunningGameTest, TheProfilesRunTheAchievementRulesWhileTheGameLives)
{
    const gcOptionRules* const storeOnly = &gcOptionRules::Get();
    EXPECT_NE(storeOnly, &eAchievementOptionRules::Get());
    NewGame();
    EXPECT_EQ(&gcOptionRules::Get(), &eAchievementOptionRules::Get());
    gcGame::DeleteGame();
    EXPECT_EQ(&gcOptionRules::Get(), storeOnly);
}

} // namespace
