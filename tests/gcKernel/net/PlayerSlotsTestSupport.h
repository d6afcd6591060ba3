#pragma once

// tFreshPlayerSlots: the eight player slots as a new game has them (no controller, entity or
// viewport) while the object lives, and again after it, so that a test's bindings do not
// reach the next test. Main test thread.

#include "gcKernel/net/gcPlayer.h"

class tFreshPlayerSlots {
public:
    tFreshPlayerSlots() { Reset(); }
    ~tFreshPlayerSlots() { Reset(); }
    tFreshPlayerSlots(const tFreshPlayerSlots&) = delete;
    tFreshPlayerSlots& operator=(const tFreshPlayerSlots&) = delete;

    static void Reset()
    {
        for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
            *gcPlayer::Get(slot) = gcPlayer(nullptr, slot);
        }
    }
};
