#pragma once

// A game object for the tests of the game frame: the configuration's defaults, a data folder
// of the test's own, and a game built in the game pool without the managers Create starts.
// The game goes, and the pool's memory with it, when the fixture ends.

#include "gcKernel/action/gcDoLog.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/text/cStr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class GameTest : public testing::Test {
protected:
    static constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;

    GameTest() { gcConfiguration::Create(); }
    ~GameTest() override
    {
        gcGame::DeleteGame();
        gcConfiguration::Uninitialize();
    }

    // A new game in place of the current one; the game pool gets memory when it has none (a
    // restart loop's pass frees it).
    static gcGame& NewGame()
    {
        delete gcGame::Get();
        cMemAllocator& pool = *gcGame::GetGamePool().GetAllocator();
        if (pool.GetStart() == nullptr) {
            pool.AllocPoolMemory(kGamePoolBytes, nullptr);
        }
        gcGame* const game = gcGame::New(&gcGame::GetGamePool(), nullptr);
        EXPECT_NE(game, nullptr);
        return *game;
    }

    // The game's file path, its folder made.
    static std::string GameFile(const gcGame& game)
    {
        cStr name;
        game.GetFilename(&name);
        std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
        return name.Get();
    }

    // Each event holds one comment naming it.
    static void NameEvents(gcGame& game)
    {
        for (int i = 0; i < gcGame::kNumEvents; ++i) {
            gcEvent& event = game.GetEvent(static_cast<gcGame::gcEvents>(i));
            gcDoLog* const log = gcDoLog::New(cMemPool::GetPoolFromPtr(&event), &event);
            log->SetMessage(gcGame::GetEventName(i));
            event.GetExpressions().AddExpression(log);
        }
    }

    // The comment an event holds; "" for an empty event.
    static std::string EventText(const gcGame& game, int event)
    {
        const gcExpression* const head = game.GetEvent(static_cast<gcGame::gcEvents>(event)).GetExpressions().GetHead();
        const gcDoLog* const log = dynamic_cast<const gcDoLog*>(head);
        return log != nullptr ? log->GetMessage() : "";
    }

    TemporaryDataFolder m_folder;
    LogCapture m_log;
};
