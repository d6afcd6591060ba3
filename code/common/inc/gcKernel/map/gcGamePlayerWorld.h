#pragma once

// gcGamePlayerWorld: the game's answers to the player slots (gcPlayerWorld): the game
// object's and the current map's player events, the map's load state, the viewports'
// cameras, the sound listener, and the entities the slots bind, spawn and destroy. The game
// object installs it when it is created (gcPlayer::SetWorld). The join and player-state
// messages of network play are not sent yet: those sends keep the base's empty forms.
// Main thread only.

#include "gcKernel/net/gcPlayerWorld.h"

class gcGamePlayerWorld : public gcPlayerWorld {
public:
    // The one the game object installs.
    static gcGamePlayerWorld& Get();

    gcEvent* GetGameEvent(gcPlayerEvent event) override;
    gcEvent* GetMapEvent(gcPlayerEvent event) override;
    bool HasMap() const override;
    bool IsMapLoaded(bool checkInitial) const override;
    bool IsMapLoadInProgress() const override;
    uint32_t GetMapInstanceId() const override;
    bool IsFullscreenCinematicPlaying() const override;
    void ResetNetConnection(int connection) override;
    gcCamera* GetViewportCamera(int viewport) const override;
    void PlaceSoundListener(cHandle entity) override;

    bool IsDynamicInstance(cHandle entity) const override;
    void SetPlayerIndex(cHandle entity, int player) override;
    void DestroyEntity(cHandle entity) override;
    void ReviveEntity(cHandle entity) override;
    int GetNetClientId(cHandle entity) const override;
    void SetNetClientId(cHandle entity, int id, nwConnectionHandle connection) override;
    void InitialNetUpdate(cHandle entity, nwConnectionHandle connection) override;
    cHandle GetTemplate(cHandle entity) const override;
    cHandle CreateDynamicInstance(cHandle entityTemplate, const cGUID& guid, int clientId) override;
};
