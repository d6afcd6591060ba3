#pragma once

// SampleGame: what the load benchmarks start from: the data folder and the configuration as
// start-up leaves them for the game (the sample data written beside the programs), and the
// game pool's memory; the game goes with it. A game is built empty in the pool for each load,
// without the managers a restart-loop pass starts with it. Main thread.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/io/cFileSystem.h"
#include "cFoundation/memory/cMemAllocator.h"

class SampleGame {
public:
    static constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;

    SampleGame()
    {
        m_ready = cFileSystem::Initialize("") && gcConfiguration::Initialize()
            && gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(kGamePoolBytes, nullptr);
    }
    ~SampleGame()
    {
        gcGame::DeleteGame();
        gcConfiguration::Uninitialize();
    }
    SampleGame(const SampleGame&) = delete;
    SampleGame& operator=(const SampleGame&) = delete;

    bool IsReady() const { return m_ready; }

    // A new empty game in place of the one before; null when the pool is full.
    static gcGame* NewGame()
    {
        delete gcGame::Get();
        return gcGame::New(&gcGame::GetGamePool(), nullptr);
    }

private:
    bool m_ready = false;
};
