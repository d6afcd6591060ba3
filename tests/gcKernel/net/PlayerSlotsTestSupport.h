#pragma once

// tFreshPlayerSlots: the eight player slots as a new game has them (no controller, entity or
// viewport) while the object lives, and again after it, so that a test's bindings do not
// reach the next test. tEntityWorld: the slots' world as the game's, which links an entity to
// its player. Main test thread.

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/net/gcPlayerWorld.h"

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

class tEntityWorld : public gcPlayerWorld {
public:
    void SetPlayerIndex(cHandle entity, int player) override
    {
        if (gcEntity* const object = gcEntity::Cast(entity.Get())) {
            object->SetPlayerIndex(player);
        }
    }
};
