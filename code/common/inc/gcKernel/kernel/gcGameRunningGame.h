#pragma once

// gcGameRunningGame: the game object's answers to what the entities and the dialogs ask of
// it (gcRunningGame), read from the current game (gcGame::Get) at each question. The game
// object installs it when it is made (gcRunningGame::Set). Main thread only.

#include "gcKernel/script/gcRunningGame.h"

class gcGameRunningGame : public gcRunningGame {
public:
    // The one the game object installs.
    static gcGameRunningGame& Get();

    cMemPool* GetDynamicInstancesPool() const override;
    gcEvent* GetUIEvent(gcUIEvent event) const override;
};
