#pragma once

// gcPlayerWorld: what the player slots ask of the game object, the current map, the entities,
// the viewports and the game's join and player-state messages, which later changes build.
// The game frame installs its own (gcPlayer::SetWorld); this base answers as a world of no
// game events, no map and no entity behaviour, and sends no game messages.
// Main thread only.

#include "nwLink/transport/nwConnectionHandle.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cGUID.h"

#include <cstdint>

class gcCamera;
class gcEvent;

class gcPlayerWorld {
public:
    // The slot events the game object and the map carry.
    enum gcPlayerEvent : int {
        kOnPlayerJoining = 0,
        kOnPlayerJoined = 1,
        kOnPlayerLeft = 2,
        kOnPlayerAssigned = 3,
    };

    virtual ~gcPlayerWorld() = default;

    // The game object's event, null when there is none.
    virtual gcEvent* GetGameEvent(gcPlayerEvent /*event*/) { return nullptr; }
    // The current map's event, null without a map.
    virtual gcEvent* GetMapEvent(gcPlayerEvent /*event*/) { return nullptr; }
    virtual bool HasMap() const { return false; }
    // gcMap::IsMapLoaded: false while a map loads or without a loaded map; with checkInitial,
    // true only on the game's "Initial Map".
    virtual bool IsMapLoaded(bool /*checkInitial*/) const { return false; }
    virtual bool IsMapLoadInProgress() const { return false; }
    virtual uint32_t GetMapInstanceId() const { return 0; }
    virtual bool IsFullscreenCinematicPlaying() const { return false; }
    // gcGame::ResetNetConnection: every replicated object forgets what it sent on connection.
    virtual void ResetNetConnection(int /*connection*/) {}
    // The game camera of viewport (0 to 4); null when there is none.
    virtual gcCamera* GetViewportCamera(int /*viewport*/) const { return nullptr; }
    // Places the sound listener at the entity's world frame.
    virtual void PlaceSoundListener(cHandle /*entity*/) {}

    // The entities.
    virtual bool IsDynamicInstance(cHandle /*entity*/) const { return false; }
    virtual void SetPlayerIndex(cHandle /*entity*/, int /*player*/) {} // -1: none
    virtual void DestroyEntity(cHandle /*entity*/) {} // at once
    virtual void ReviveEntity(cHandle /*entity*/) {}
    virtual int GetNetClientId(cHandle /*entity*/) const { return 0; }
    virtual void SetNetClientId(cHandle /*entity*/, int /*id*/, nwConnectionHandle /*connection*/) {}
    virtual void InitialNetUpdate(cHandle /*entity*/, nwConnectionHandle /*connection*/) {}
    virtual cHandle GetTemplate(cHandle /*entity*/) const { return cHandle(); }
    // A new dynamic instance of entityTemplate under guid owned by clientId; empty on failure.
    virtual cHandle CreateDynamicInstance(cHandle /*entityTemplate*/, const cGUID& /*guid*/, int /*clientId*/)
    {
        return cHandle();
    }

    // The game's messages.
    // gcMsgRequestPlayerId to the host.
    virtual void SendRequestPlayerId(int /*controller*/, const char* /*name*/, float /*joinParameter*/,
                                     uint32_t /*mapInstanceId*/)
    {
    }
    // gcMsgUpdateGameState and gcMsgUpdateMapState, full, to connection.
    virtual void SendJoinState(nwConnectionHandle /*connection*/) {}
    // gcMsgAssignPlayerId to connection.
    virtual void SendAssignPlayerId(nwConnectionHandle /*connection*/, int /*remoteController*/, int /*slot*/,
                                    cHandle /*entity*/, const char* /*name*/)
    {
    }
    // gcMsgUpdatePlayerState of slot (Reliable, mask 1).
    virtual void SendPlayerState(nwConnectionHandle /*connection*/, int /*slot*/, bool /*full*/) {}
    // gcMsgAckPlayerState of slot (Unreliable, mask 1).
    virtual void SendAckPlayerState(nwConnectionHandle /*connection*/, int /*slot*/) {}
};
