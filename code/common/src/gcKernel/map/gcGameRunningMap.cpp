/*
 * Answers questions about the running map by asking gcMap::Get at each call, so it holds no
 * pointer that could outlive a map. The constructor of gcMap registers this object with
 * gcRunningMap and its destructor withdraws it. With no map the answers are null, false or the
 * default gravity.
 */
#include "gcKernel/map/gcGameRunningMap.h"

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"

gcGameRunningMap& gcGameRunningMap::Get()
{
    static gcGameRunningMap s_answers;
    return s_answers;
}

eWorld* gcGameRunningMap::GetWorld() const
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr ? map->GetWorld() : nullptr;
}

mVec3 gcGameRunningMap::GetGravity() const
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr ? *map->GetGravity() : kDefaultGravity;
}

bool gcGameRunningMap::IsRunning() const
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsRunning();
}

bool gcGameRunningMap::IsPaused() const
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsPaused();
}

bool gcGameRunningMap::IsFullscreenStreamedCinematicPlaying() const
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsFullscreenStreamedCinematicPlaying();
}

bool gcGameRunningMap::IsFullscreenStreamedCinematicInProgress() const
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsFullscreenStreamedCinematicInProgress();
}

// Needs both a map and a game, since the game finds the index by the map's GUID. On false,
// outIndex is left untouched.
bool gcGameRunningMap::GetIndexInGame(int* outIndex) const
{
    const gcMap* const map = gcMap::Get();
    const gcGame* const game = gcGame::Get();
    if (map == nullptr || game == nullptr) {
        return false;
    }
    *outIndex = game->GetMapIndex(cGUIDT<gcMap>(map->GetGUID()));
    return true;
}
