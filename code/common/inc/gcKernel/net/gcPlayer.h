#pragma once

// gcPlayer: one of the game's eight player slots, in one static array that lives as long as
// the library. A slot binds a controller port of this machine (a local player) or a client's
// connection (a remote player) to the entity the player steers, the viewport it looks
// through, a display name and a play-time clock, and runs the slot events of the game and
// the map. The authority (the host, or a machine outside network play) owns the slots and
// replicates them; a pure client asks it for one. Beside the slots: the controller
// assignment table the map start reads, and the default controller port.
// What the slots need of the game, the map, the entities and the game messages goes through
// gcPlayerWorld. Main thread only.

#include "gcKernel/net/gcPlayerWorld.h"
#include "gcKernel/net/gcReplicationGroup.h"

#include "nwLink/transport/nwConnectionHandle.h"

#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cReflected.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class gcReplicationVisitor;

class gcPlayer : public cReflected<gcPlayer, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcPlayer", .friendlyName = "Player", .id = 190};
    // Its block stores nothing of its own; version 1 only.
    static constexpr unsigned int kVersion = 1;
    static constexpr int kMaxPlayers = 8;
    static constexpr int kNameSize = 20; // 19 characters and the terminator
    static constexpr int kReplicateInterval = 30; // updates between player-state writes

    // One entry of the controller assignment table.
    struct gcControllerAssignment {
        int32_t controller = -1; // port, -1 for none
        float joinParameter = 0.0f;
    };

    // "Player%i" with index.
    explicit gcPlayer(cBase* owner, int index = 0);
    gcPlayer& operator=(const gcPlayer& source) = default;

    // The eight slots; Get gives null outside 0..7.
    static gcPlayer* GetPlayers();
    static gcPlayer* Get(int slot);
    // The slot's index, -1 for a player outside the array.
    int GetIndex() const;

    // What the slots ask of the game; null restores the world of no game, no map, no entities.
    static void SetWorld(gcPlayerWorld* world);
    static gcPlayerWorld& GetWorld();

    // Binds the slot to controller and runs the join and assignment events; a negative port
    // releases the slot's controller.
    void SetController(int controller, bool notify);
    // Releases slot's controller and clears its entry of the assignment table.
    static void ReleaseController(int slot);
    // The old entity loses its player index, the new one takes this slot's.
    void SetEntity(cHandle entity);
    // The game camera of the slot's viewport; null with none.
    gcCamera* GetCamera() const;

    // The lowest slot with no controller and no resolving connection; -1 when all are taken.
    static int FindFreeSlot();
    // The lowest local slot that controller drives; -1 when none does.
    static int FindByController(int controller);
    // The lowest slot looking through camera, its index in outSlot; null and 8 when none.
    static gcPlayer* FindByCamera(const gcCamera* camera, int* outSlot);

    // At map start: binds the assignment table's controllers (entry 0 takes the default
    // controller when the table is empty), each to the slot it already drives or else to a
    // free one, or asks the host for slots on a pure client.
    static void AssignLocalPlayers(bool notify);
    // Once per frame after the entities: players that left, pending joins, play times, the
    // sound listener.
    static void UpdateAll(cTimeValue dt);
    // The authority's completion of a remote player's join.
    void HandleJoin();

    // Sends player state to every resolving connection of the game socket.
    static void NetUpdateAll(bool full);
    static void NetSendStates(int count, const nwConnectionHandle* connections, bool full);

    // The authority's answer to a client's request for a slot: a free slot becomes remote and
    // joining. Nothing while a map loads, without a loaded map or for another map; with no
    // free slot the connection is closed. True when a slot was given.
    static bool AcceptRemotePlayer(nwConnectionHandle connection, int remoteController, const char* name,
                                   float joinParameter, uint32_t mapInstanceId);
    // The client's side of an assignment: ignored for a slot of 8 or more.
    static void OnAssignPlayerId(int slot, const char* name, cHandle entity, int controller);

    // One group (entity, name and, in lock step, client id) at interval kReplicateInterval;
    // script events are off for the duration.
    virtual void Replicate(gcReplicationVisitor* visitor);

    // The assignment table and the default controller port.
    // Entry 0..7; null for another.
    static gcControllerAssignment* GetControllerAssignment(int entry);
    // The main controller: -1 until one is chosen.
    static void SetDefaultController(int controller) { s_nDefaultController = controller; }
    static int GetDefaultController() { return s_nDefaultController; }

    // The front end's controller choices, on the assignment table and the default port.
    // The controller that pressed start this frame: controller slots 0 to 3 by UIConfirm or
    // UIStart, the lowest first; the keyboard's Enter or NumpadEnter and the left mouse
    // button count as controller 0; -1 when none did.
    static int GetStartingController();
    // The starting controller becomes the default controller and the current user; -1,
    // changing nothing, when none pressed start.
    static int BindDefaultController();
    // The starting controller takes the first free entry of the assignment table and joins
    // as a local player; -1 when none pressed start, it already holds an entry, or no entry
    // is free. The entry otherwise.
    static int AssignNewPlayer();
    // The controller of entry slot joins: a pure client asks the host for a player, else the
    // first free slot takes it with the entry's join parameter. Nothing for a free entry.
    static void JoinLocalPlayer(int slot, bool notify);
    // Every slot (ClearOther: slots 1 to 7, the default controller kept) releases its
    // controller and its assignment entry; ClearAll also unbinds the default controller.
    static void ClearAllControllers();
    static void ClearOtherControllers();
    // Slot player (0 to 7; others ignored) responds to controller, which its assignment
    // entry records; a negative controller releases it.
    static void AssignController(int player, int controller);

    cHandle GetEntity() const { return m_entity; }
    bool HasEntity() const { return m_entity != cHandle(); }
    const char* GetPlayerName() const { return m_name; }
    void SetName(const char* name); // at most 19 characters
    int GetController() const { return m_nController; }
    int GetRemoteController() const { return m_nRemoteController; }
    nwConnectionHandle GetConnection() const { return m_connection; }
    cTimeValue GetPlayTime() const { return m_playTime; }
    // A save game or profile restores it.
    void SetPlayTime(cTimeValue time) { m_playTime = time; }
    int GetViewport() const { return m_nViewport; }
    void SetViewport(int viewport) { m_nViewport = viewport; }
    // No controller and no resolving connection: the slot holds no player.
    bool IsFree() const { return m_nController == -1 && !ConnectionResolves(); }
    bool IsLocal() const { return m_bLocal; }
    bool IsJoining() const { return m_bJoining; }
    bool IsInEvents() const { return m_bInEvents; }
    float GetJoinParameter() const { return m_fJoinParameter; }
    void SetJoinParameter(float parameter) { m_fJoinParameter = parameter; }
    gcReplicationGroup& GetReplicationGroup() { return m_replication; }

    void GetName(char* out) const override;

private:
    // Applies event with the entity as initiator and parameters (p1, p2, 0, 0).
    void ApplyEvent(gcEvent* event, float p1, float p2);
    void ApplyJoinEvents(gcPlayerWorld::gcPlayerEvent event);
    bool ConnectionResolves() const;
    void HandleLeft();
    void BecomeFree();
    void WriteState(gcReplicationVisitor& visitor, cOutStream& out) const;
    void ReadState(gcReplicationVisitor& visitor, cInStream& in);
    cHandle FindOrCreateDynamic(cHandle entityTemplate, uint32_t key) const;

    cHandle m_entity;
    char m_name[kNameSize];
    int32_t m_nController = -1; // port of this machine, -1 for none
    int32_t m_nRemoteController = -1; // port on the remote client, -1 for none
    nwConnectionHandle m_connection; // a remote player's client
    cTimeValue m_playTime = 0;
    int32_t m_nViewport = -1; // -1 for none
    bool m_bLocal = true;
    bool m_bJoining = false;
    bool m_bInEvents = false;
    float m_fJoinParameter = 0.0f;
    gcReplicationGroup m_replication;

    static int s_nDefaultController;
};

extern template class cReflected<gcPlayer, cBase>;

// Every slot forgets what it sent on connection.
void gcNetResetReplication(int connection);
