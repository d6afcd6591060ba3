/*
 * Answers questions and carries out actions on players' entities by passing them to the current
 * game, map, viewports and entities. The game and map are looked up afresh at each call and
 * entities arrive as handles, so no pointer is held between calls. Where the object asked for is
 * not there, a query gives null, false, 0 or an empty handle, and an action on it does nothing.
 */
#include "gcKernel/map/gcGamePlayerWorld.h"

#include "gcKernel/camera/gcCamera.h"
#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityTemplate.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/sound/eLumoSoundMgr.h"

namespace {

// Gives null when the handle does not resolve to an entity, so callers test the result before
// using it.
gcEntity* EntityOf(cHandle handle)
{
    return cHandleT<gcEntity>(handle).Get();
}

// Matches the enumerators by name, so the two enumerations may number their events differently.
gcGame::gcEvents GameEventOf(gcPlayerWorld::gcPlayerEvent event)
{
    switch (event) {
    case gcPlayerWorld::kOnPlayerJoining: return gcGame::kOnPlayerJoining;
    case gcPlayerWorld::kOnPlayerJoined: return gcGame::kOnPlayerJoined;
    case gcPlayerWorld::kOnPlayerLeft: return gcGame::kOnPlayerLeft;
    // Leaves the switch, so this event shares the final return with values outside the
    // enumeration. Without a default label, a compiler can warn about an enumerator that has no
    // case.
    case gcPlayerWorld::kOnPlayerAssigned: break;
    }
    return gcGame::kOnPlayerAssigned;
}

// Must be kept in step with GameEventOf: a player event without a case here would be raised as the
// map's kOnPlayerAssigned.
gcMap::gcEvents MapEventOf(gcPlayerWorld::gcPlayerEvent event)
{
    switch (event) {
    case gcPlayerWorld::kOnPlayerJoining: return gcMap::kOnPlayerJoining;
    case gcPlayerWorld::kOnPlayerJoined: return gcMap::kOnPlayerJoined;
    case gcPlayerWorld::kOnPlayerLeft: return gcMap::kOnPlayerLeft;
    case gcPlayerWorld::kOnPlayerAssigned: break;
    }
    return gcMap::kOnPlayerAssigned;
}

} // namespace

gcGamePlayerWorld& gcGamePlayerWorld::Get()
{
    static gcGamePlayerWorld s_world;
    return s_world;
}

// The result points at the game's own event, not at a copy, and is null while there is no game.
gcEvent* gcGamePlayerWorld::GetGameEvent(gcPlayerEvent event)
{
    gcGame* const game = gcGame::Get();
    return game != nullptr ? &game->GetEvent(GameEventOf(event)) : nullptr;
}

gcEvent* gcGamePlayerWorld::GetMapEvent(gcPlayerEvent event)
{
    gcMap* const map = gcMap::Get();
    return map != nullptr ? &map->GetEvent(MapEventOf(event)) : nullptr;
}

bool gcGamePlayerWorld::HasMap() const
{
    return gcMap::Get() != nullptr;
}

bool gcGamePlayerWorld::IsMapLoaded(bool checkInitial) const
{
    return gcMap::IsMapLoaded(checkInitial);
}

bool gcGamePlayerWorld::IsMapLoadInProgress() const
{
    // Passing false counts the load of any map, not just that of the game's initial one.
    return gcMap::IsMapLoading(false);
}

uint32_t gcGamePlayerWorld::GetMapInstanceId() const
{
    const gcMap* const map = gcMap::Get();
    // 0 is the answer for no map.
    return map != nullptr ? map->GetInstanceId() : 0;
}

bool gcGamePlayerWorld::IsFullscreenCinematicPlaying() const
{
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->IsFullscreenStreamedCinematicPlaying();
}

// The game and the map are reset independently, so a connection is still cleared in the one when
// the other does not exist.
void gcGamePlayerWorld::ResetNetConnection(int connection)
{
    if (gcGame* const game = gcGame::Get()) {
        game->ResetNetConnection(connection);
    }
    if (gcMap* const map = gcMap::Get()) {
        map->ResetNetConnection(connection);
    }
}

gcCamera* gcGamePlayerWorld::GetViewportCamera(int viewport) const
{
    gcViewport* const found = gcViewport::Get(viewport);
    return found != nullptr ? &found->GetCamera() : nullptr;
}

void gcGamePlayerWorld::PlaceSoundListener(cHandle entity)
{
    // If the entity is not found, the listener stays where it was last placed.
    if (const gcEntity* const found = EntityOf(entity)) {
        g_LumoSoundMgr.SetListenerPos(found->GetLocalToWorld());
    }
}

bool gcGamePlayerWorld::IsDynamicInstance(cHandle entity) const
{
    const gcEntity* const found = EntityOf(entity);
    return found != nullptr && found->IsDynamicInstance();
}

void gcGamePlayerWorld::SetPlayerIndex(cHandle entity, int player)
{
    if (gcEntity* const found = EntityOf(entity)) {
        found->SetPlayerIndex(player);
    }
}

void gcGamePlayerWorld::DestroyEntity(cHandle entity)
{
    if (gcEntity* const found = EntityOf(entity)) {
        found->Destroy(cTimeValue());
    }
}

void gcGamePlayerWorld::ReviveEntity(cHandle entity)
{
    if (gcEntity* const found = EntityOf(entity)) {
        found->Revive(true);
    }
}

int gcGamePlayerWorld::GetNetClientId(cHandle entity) const
{
    const gcEntity* const found = EntityOf(entity);
    return found != nullptr ? found->GetNetClientId() : 0;
}

void gcGamePlayerWorld::SetNetClientId(cHandle entity, int id, nwConnectionHandle connection)
{
    if (gcEntity* const found = EntityOf(entity)) {
        found->SetNetClientId(id, connection);
    }
}

// The entity plays no part: the update is made for the connection as a whole.
void gcGamePlayerWorld::InitialNetUpdate(cHandle /*entity*/, nwConnectionHandle connection)
{
    gcEntity::InitialNetUpdate(connection);
}

cHandle gcGamePlayerWorld::GetTemplate(cHandle entity) const
{
    const gcEntity* const found = EntityOf(entity);
    return found != nullptr ? cHandle(found->GetTemplate()) : cHandle();
}

// Here the handle must name an entity template; one that does not resolve to a template gives an
// empty handle.
cHandle gcGamePlayerWorld::CreateDynamicInstance(cHandle entityTemplate, const cGUID& guid, int clientId)
{
    gcEntityTemplate* const found = cHandleT<gcEntityTemplate>(entityTemplate).Get();
    return found != nullptr ? cHandle(found->CreateDynamicInstance(guid, -1, clientId)) : cHandle();
}
