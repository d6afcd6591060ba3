#pragma once

// The game frame the game-library targets read into: the configuration made and the game's
// own pool given its memory once per process, with the log silenced.

#include "support/FuzzSupport.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/settings/gcConfiguration.h"

#include "cFoundation/memory/cMemAllocator.h"

namespace fuzz {

// True once the frame stands; false when the configuration or the pool's memory is refused.
inline bool GameFrameReady()
{
    constexpr unsigned int kGamePoolBytes = 8 * 1024 * 1024;
    static const bool s_ready = [] {
        SilenceLog();
        return gcConfiguration::Create() != nullptr &&
               gcGame::GetGamePool().GetAllocator()->AllocPoolMemory(kGamePoolBytes, nullptr);
    }();
    return s_ready;
}

} // namespace fuzz
