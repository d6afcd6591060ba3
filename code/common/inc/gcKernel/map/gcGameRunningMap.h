#pragma once

// gcGameRunningMap: the map's answers to what the low folders ask of the running map
// (gcRunningMap), read from the current map (gcMap::Get) at each question. A map installs it
// while it is current (gcRunningMap::Set); asked on the thread that runs the map.

#include "gcKernel/script/gcRunningMap.h"

class gcGameRunningMap : public gcRunningMap {
public:
    // The one the maps install.
    static gcGameRunningMap& Get();

    eWorld* GetWorld() const override;
    mVec3 GetGravity() const override;
    bool IsRunning() const override;
    bool IsPaused() const override;
    bool IsFullscreenStreamedCinematicPlaying() const override;
    bool IsFullscreenStreamedCinematicInProgress() const override;
    bool GetIndexInGame(int* outIndex) const override;
};
