#pragma once

// A game object for the interface tests that need one (its events, its dynamic-instance
// pool): built with the configuration's defaults for the scope, deleted with it.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cStaticMemPool.h"

class tGameScope {
public:
    static constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;

    tGameScope()
    {
        gcConfiguration::Create();
        cMemAllocator& pool = *gcGame::GetGamePool().GetAllocator();
        if (pool.GetStart() == nullptr) {
            pool.AllocPoolMemory(kGamePoolBytes, nullptr);
        }
        m_pGame = gcGame::New(&gcGame::GetGamePool(), nullptr);
    }
    ~tGameScope()
    {
        gcGame::DeleteGame();
        gcConfiguration::Uninitialize();
    }
    tGameScope(const tGameScope&) = delete;
    tGameScope& operator=(const tGameScope&) = delete;

    gcGame& Game() const { return *m_pGame; }

private:
    gcGame* m_pGame = nullptr;
};
