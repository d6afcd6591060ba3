/*
 * Runs a fixed array of player slots, tying each to a controller, an entity and, for remote
 * players, a connection. Local devices enter through the assignment table: JoinLocalPlayer and
 * AssignLocalPlayers put an entry into a slot, or on a pure client send a request instead. On the
 * authority, AcceptRemotePlayer only marks a slot as joining, and UpdateAll later completes the
 * join or frees the slot. Replicate writes or reads slot state through a visitor, with WriteState
 * and ReadState keeping one layout. Game and map access goes through the installed gcPlayerWorld,
 * so SetWorld must run before any of this has an effect on a game.
 */
#include "gcKernel/net/gcPlayer.h"

#include "gcKernel/net/gcNetState.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventParams.h"
#include "gcKernel/script/gcEventStackData.h"

#include "eRuntime/input/eInputJoystick.h"
#include "eRuntime/input/eInputKeyboard.h"
#include "eRuntime/input/eInputMouse.h"
#include "eRuntime/system/eUser.h"

#include "nwLink/link/nwLink.h"
#include "nwLink/transport/nwSocket.h"

#include "cFoundation/io/cInStream.h"
#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cManager.h"
#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cObjectKey.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "cFoundation/text/cString.h"

#include <cstdio>

template class cReflected<gcPlayer, cBase>;

// -1 means that no default is bound; AssignLocalPlayers falls back on this value when the
// assignment table is empty.
int gcPlayer::s_nDefaultController = -1;

namespace {

constexpr int kClientIdBits = 8;

// The world before the game frame installs its own: no game, no map, no entities.
gcPlayerWorld s_noWorld;
// Never null, because SetWorld swaps null for s_noWorld; GetWorld can therefore dereference it
// without a check.
gcPlayerWorld* s_pWorld = &s_noWorld;

// Controllers that asked to join, with a negative controller marking a free entry. JoinLocalPlayer
// looks for a free slot of its own, so an entry's index need not equal the slot its player gets.
gcPlayer::gcControllerAssignment s_assignments[gcPlayer::kMaxPlayers];

bool IsAuthorityOfNetworkGame()
{
    return gcNetIsNetworked() && !gcNetIsPureClient();
}

} // namespace

gcPlayer::gcPlayer(cBase* owner, int index) : cReflected(owner)
{
    std::snprintf(m_name, sizeof(m_name), "Player%i", index);
}

gcPlayer* gcPlayer::GetPlayers()
{
    // Built on the first call, so the array exists even for a caller that runs during static
    // initialisation. The index argument only forms the default name, "Player0" to "Player7".
    static gcPlayer s_players[kMaxPlayers] = {gcPlayer(nullptr, 0), gcPlayer(nullptr, 1), gcPlayer(nullptr, 2),
        gcPlayer(nullptr, 3), gcPlayer(nullptr, 4), gcPlayer(nullptr, 5), gcPlayer(nullptr, 6), gcPlayer(nullptr, 7)};
    return s_players;
}

gcPlayer* gcPlayer::Get(int slot)
{
    return slot >= 0 && slot < kMaxPlayers ? &GetPlayers()[slot] : nullptr;
}

// Derived from the object's address within the array, so a gcPlayer that lives anywhere else gets
// -1.
int gcPlayer::GetIndex() const
{
    const gcPlayer* const players = GetPlayers();
    return this >= players && this < players + kMaxPlayers ? static_cast<int>(this - players) : -1;
}

void gcPlayer::SetWorld(gcPlayerWorld* world)
{
    s_pWorld = world != nullptr ? world : &s_noWorld;
}

gcPlayerWorld& gcPlayer::GetWorld()
{
    return *s_pWorld;
}

gcPlayer::gcControllerAssignment* gcPlayer::GetControllerAssignment(int entry)
{
    return entry >= 0 && entry < kMaxPlayers ? &s_assignments[entry] : nullptr;
}

void gcPlayer::SetName(const char* name)
{
    cStrCopy(m_name, name != nullptr ? name : "", kNameSize);
}

// The copy is given no size, so out must have room for the whole stored name.
void gcPlayer::GetName(char* out) const
{
    cStrCopy(out, m_name);
}

bool gcPlayer::ConnectionResolves() const
{
    return nwSocket::GetConnection(m_connection) != nullptr;
}

// Skips a null event, which lets callers pass on event lookups unchecked. The slot's entity is the
// first event parameter, and p1 and p2 fill the first two of the four data values.
void gcPlayer::ApplyEvent(gcEvent* event, float p1, float p2)
{
    if (event == nullptr) {
        return;
    }
    gcEventParams params(m_entity.Get(), nullptr, nullptr);
    gcEventStackData data(p1, p2, 0.0f, 0.0f);
    event->Apply(params, data);
}

// The game's event, then the map's when a map exists, with (slot, join parameter).
void gcPlayer::ApplyJoinEvents(gcPlayerWorld::gcPlayerEvent event)
{
    gcPlayerWorld& world = GetWorld();
    const float slot = float(GetIndex());
    ApplyEvent(world.GetGameEvent(event), slot, m_fJoinParameter);
    if (world.HasMap()) {
        ApplyEvent(world.GetMapEvent(event), slot, m_fJoinParameter);
    }
}

// Binds a controller and makes the slot local. A negative controller releases the slot instead and
// raises no events.
void gcPlayer::SetController(int controller, bool notify)
{
    if (controller < 0) {
        ReleaseController(GetIndex());
        return;
    }
    m_nController = controller;
    cLogInfo_("Player[%i][%s] now responds to controller [%i]", GetIndex(), m_name, controller);
    m_bLocal = true;
    m_bInEvents = true;
    // A pure client raises no joining or joined events, even when notify is true, as it is in
    // OnAssignPlayerId.
    if (!gcNetIsPureClient() && notify) {
        ApplyJoinEvents(gcPlayerWorld::kOnPlayerJoining);
        ApplyJoinEvents(gcPlayerWorld::kOnPlayerJoined);
    }
    // Checked after the joining events, since those may have given the slot its entity. This event
    // ignores notify and carries the controller as its second value: slot 2 with controller 1
    // sends (2, 1).
    if (HasEntity()) {
        gcPlayerWorld& world = GetWorld();
        const float slot = float(GetIndex());
        ApplyEvent(world.GetGameEvent(gcPlayerWorld::kOnPlayerAssigned), slot, float(controller));
        if (world.HasMap() && world.IsMapLoaded(false)) {
            ApplyEvent(world.GetMapEvent(gcPlayerWorld::kOnPlayerAssigned), slot, float(controller));
        }
    }
    m_bInEvents = false;
}

// Clears the slot's controller and the assignment entry of the same index. Entity, name and local
// flag stay, and an index out of range does nothing.
void gcPlayer::ReleaseController(int slot)
{
    gcPlayer* const player = Get(slot);
    if (player == nullptr) {
        return;
    }
    if (player->m_nController != -1) {
        cLogInfo_("Player[%i][%s] no longer responds to controller [%i]", slot, player->m_name, player->m_nController);
    }
    player->m_nController = -1;
    s_assignments[slot] = gcControllerAssignment();
}

// Finds the device whose confirm or start button is pressed. The four joysticks are tried in
// order, so the lowest wins; keyboard and left mouse button both count as controller 0, and -1
// means nobody pressed.
int gcPlayer::GetStartingController()
{
    for (int slot = 0; slot < 4; ++slot) {
        const eInput::eButtonState* const buttons = eInputJoystick::s_state[slot].buttons;
        if (buttons[eInputJoystick::kUIConfirm].pressed || buttons[eInputJoystick::kUIStart].pressed) {
            return slot;
        }
    }
    const bool keyboard = eInputKeyboard::GetKeyState(eInputKeyboard::kEnter)->pressed
                          || eInputKeyboard::GetKeyState(eInputKeyboard::kNumpadEnter)->pressed;
    return keyboard || eInputMouse::GetButtonState(eInputMouse::kLeft)->pressed ? 0 : -1;
}

int gcPlayer::BindDefaultController()
{
    const int controller = GetStartingController();
    if (controller < 0) {
        return -1;
    }
    // Reached only with a controller of 0 or more, so an idle call keeps the earlier default and
    // the cast to unsigned short below never sees -1.
    s_nDefaultController = controller;
    cLogInfo_("Default controller bound to [%i]", controller);
    eUser::SetUser(static_cast<unsigned short>(controller));
    return controller;
}

// Gives a newly pressed device an entry and a player. The result is the entry's index, or -1 when
// nothing is pressed, the device has already joined or the table is full.
int gcPlayer::AssignNewPlayer()
{
    const int controller = GetStartingController();
    if (controller < 0) {
        return -1;
    }
    int free = -1;
    // Walking downwards leaves the lowest free entry in free while still comparing the entries for
    // a duplicate. With 0 and 2 taken by other devices, free ends as 1.
    for (int entry = kMaxPlayers - 1; entry >= 0; --entry) {
        if (s_assignments[entry].controller == controller) {
            return -1; // a device joins once
        }
        if (s_assignments[entry].controller < 0) {
            free = entry;
        }
    }
    if (free < 0) {
        return -1;
    }
    // Must be stored before the call below, because JoinLocalPlayer reads the controller back from
    // the entry.
    s_assignments[free].controller = controller;
    JoinLocalPlayer(free, true);
    return free;
}

void gcPlayer::JoinLocalPlayer(int slot, bool notify)
{
    const gcControllerAssignment* const entry = GetControllerAssignment(slot);
    if (entry == nullptr || entry->controller < 0) {
        return;
    }
    gcPlayerWorld& world = GetWorld();
    // A pure client does not pick a slot itself; it sends the request and leaves its slots
    // unchanged. OnAssignPlayerId later fills the slot that it is given.
    if (gcNetIsPureClient()) {
        // Without a lobby (always, here) the user name is empty.
        world.SendRequestPlayerId(entry->controller, "", entry->joinParameter, world.GetMapInstanceId());
        return;
    }
    gcPlayer* const player = Get(FindFreeSlot());
    if (player != nullptr) {
        // Set before SetController, whose joining events pass this value on.
        player->m_fJoinParameter = entry->joinParameter;
        player->SetController(entry->controller, notify);
    }
}

// Releases the slots and also unbinds the default controller, so a later AssignLocalPlayers finds
// nothing to assign until a device is bound again.
void gcPlayer::ClearAllControllers()
{
    for (int slot = 0; slot < kMaxPlayers; ++slot) {
        ReleaseController(slot);
    }
    if (s_nDefaultController >= 0) {
        cLogInfo_("Default controller unbound from [%i]", s_nDefaultController);
    }
    s_nDefaultController = -1;
}

// Starts at 1: the first slot, its entry and the default controller are kept.
void gcPlayer::ClearOtherControllers()
{
    for (int slot = 1; slot < kMaxPlayers; ++slot) {
        ReleaseController(slot);
    }
}

// Here entry and slot share one index: a controller given to player 2 is recorded in entry 2.
void gcPlayer::AssignController(int player, int controller)
{
    gcPlayer* const slot = Get(player);
    if (slot == nullptr) {
        return;
    }
    slot->SetController(controller, true);
    if (controller >= 0) {
        s_assignments[player].controller = controller; // a release has cleared the entry
    }
}

// Keeps the link two-way: the entity stores the index of the slot that holds it. Setting the same
// handle again changes nothing.
void gcPlayer::SetEntity(cHandle entity)
{
    if (entity == m_entity) {
        return;
    }
    gcPlayerWorld& world = GetWorld();
    // The old entity must lose its index before m_entity is overwritten, since afterwards the slot
    // no longer knows it.
    if (HasEntity()) {
        world.SetPlayerIndex(m_entity, -1);
    }
    m_entity = entity;
    if (HasEntity()) {
        world.SetPlayerIndex(m_entity, GetIndex());
    }
}

gcCamera* gcPlayer::GetCamera() const
{
    return m_nViewport != -1 ? GetWorld().GetViewportCamera(m_nViewport) : nullptr;
}

int gcPlayer::FindFreeSlot()
{
    for (int slot = 0; slot < kMaxPlayers; ++slot) {
        if (GetPlayers()[slot].IsFree()) {
            return slot;
        }
    }
    return -1;
}

// Looks at local slots only. The loop condition rejects a negative controller, which would
// otherwise match released slots, as they hold -1.
int gcPlayer::FindByController(int controller)
{
    for (int slot = 0; slot < kMaxPlayers && controller >= 0; ++slot) {
        const gcPlayer& player = GetPlayers()[slot];
        if (player.m_bLocal && player.m_nController == controller) {
            return slot;
        }
    }
    return -1;
}

// A null camera finds nothing, even if some viewport has no camera. On a miss *outSlot becomes
// kMaxPlayers, one past the last slot, so outSlot must not be null in either case.
gcPlayer* gcPlayer::FindByCamera(const gcCamera* camera, int* outSlot)
{
    for (int slot = 0; slot < kMaxPlayers && camera != nullptr; ++slot) {
        gcPlayer& player = GetPlayers()[slot];
        if (player.m_nViewport != -1 && GetWorld().GetViewportCamera(player.m_nViewport) == camera) {
            *outSlot = slot;
            return &player;
        }
    }
    *outSlot = kMaxPlayers;
    return nullptr;
}

void gcPlayer::AssignLocalPlayers(bool notify)
{
    bool anyAssigned = false;
    for (const gcControllerAssignment& entry : s_assignments) {
        anyAssigned = anyAssigned || entry.controller >= 0;
    }
    // With no entry taken, the default controller becomes the first one. If it is unbound too,
    // entry 0 stays at -1 and the loop below skips it.
    if (!anyAssigned) {
        s_assignments[0].controller = s_nDefaultController;
    }
    gcPlayerWorld& world = GetWorld();
    for (const gcControllerAssignment& entry : s_assignments) {
        if (entry.controller < 0) {
            continue;
        }
        // Without a lobby (always, here) the user name is empty and slot names stay.
        if (gcNetIsPureClient()) {
            world.SendRequestPlayerId(entry.controller, "", entry.joinParameter, world.GetMapInstanceId());
            continue;
        }
        // A controller keeps its slot from map to map.
        const int bound = FindByController(entry.controller);
        // Looking for a bound slot first keeps a repeated call from giving one controller a second
        // player. When no slot is left, Get(-1) yields null and the entry waits unused.
        gcPlayer* const player = Get(bound >= 0 ? bound : FindFreeSlot());
        if (player != nullptr) {
            player->m_fJoinParameter = entry.joinParameter;
            player->SetController(entry.controller, notify);
        }
    }
}

void gcPlayer::UpdateAll(cTimeValue dt)
{
    gcPlayerWorld& world = GetWorld();
    for (int slot = 0; slot < kMaxPlayers; ++slot) {
        gcPlayer& player = GetPlayers()[slot];
        // Only the authority settles departures and joins. The departure test comes first, and
        // HandleLeft clears m_bJoining, so a slot that has just been vacated is not also joined in
        // this pass.
        if (IsAuthorityOfNetworkGame()) {
            if (player.HasEntity() && !player.m_bLocal && !player.ConnectionResolves()) {
                player.HandleLeft();
            }
            if (player.m_bJoining) {
                if (player.ConnectionResolves()) {
                    player.HandleJoin();
                } else {
                    // A joiner whose connection went away before it got an entity is dropped
                    // without any left event.
                    player.BecomeFree();
                }
            }
        }
        if (player.HasEntity() && !world.IsFullscreenCinematicPlaying() && !world.IsMapLoaded(true)) {
            player.m_playTime += dt;
        }
    }
    const gcPlayer& first = GetPlayers()[0];
    // The sound listener follows the first slot only, whoever holds the others.
    if (first.HasEntity()) {
        world.PlaceSoundListener(first.m_entity);
    }
}

void gcPlayer::HandleLeft()
{
    gcPlayerWorld& world = GetWorld();
    // Counted from one here, while the join events pass the slot counted from zero: slot 2 sends
    // 3.
    const float player = float(GetIndex() + 1);
    if (world.HasMap()) {
        ApplyEvent(world.GetMapEvent(gcPlayerWorld::kOnPlayerLeft), player, 0.0f);
    }
    ApplyEvent(world.GetGameEvent(gcPlayerWorld::kOnPlayerLeft), player, 0.0f);
    // The events may have changed the slot's entity.
    if (HasEntity()) {
        // Asked before DestroyEntity, while the entity can still be examined. Only a dynamic
        // instance has its handle emptied; another entity keeps it, so that HandleJoin can revive
        // it for the next player.
        const bool dynamic = world.IsDynamicInstance(m_entity);
        world.SetPlayerIndex(m_entity, -1);
        world.DestroyEntity(m_entity);
        if (dynamic) {
            m_entity.Empty();
        }
    }
    BecomeFree();
}

// Resets the flags and the remote controller only; entity, name and connection handle keep their
// values.
void gcPlayer::BecomeFree()
{
    m_bLocal = true;
    m_bJoining = false;
    m_nRemoteController = -1;
}

// Completes a join that AcceptRemotePlayer began. UpdateAll calls it on each pass while m_bJoining
// is set.
void gcPlayer::HandleJoin()
{
    gcPlayerWorld& world = GetWorld();
    nwConnection* const connection = nwSocket::GetConnection(m_connection);
    // Returning here leaves m_bJoining set, so the join is tried again on the next update until
    // map, cinematic and send mask allow it.
    if (connection == nullptr || !world.HasMap() || !world.IsMapLoaded(false) || world.IsFullscreenCinematicPlaying()
        || (connection->GetSendMask() & 1u) == 0) {
        return;
    }
    // An entity left from an earlier player is not taken over as it is: a dynamic one is
    // destroyed, any other loses its client id and is revived.
    if (HasEntity()) {
        if (world.IsDynamicInstance(m_entity)) {
            world.DestroyEntity(m_entity);
            m_entity.Empty();
        } else {
            world.SetNetClientId(m_entity, 0, nwConnectionHandle());
            world.ReviveEntity(m_entity);
        }
    }
    const int connectionIndex = m_connection.GetConnectionIndex();
    world.ResetNetConnection(connectionIndex);
    if (!gcNetIsLockStep()) {
        world.SendJoinState(m_connection);
    }
    m_bInEvents = true;
    // The joining events run before the entity check because they are the last chance for the slot
    // to receive one. Without an entity the join fails and the connection is closed.
    ApplyJoinEvents(gcPlayerWorld::kOnPlayerJoining);
    if (HasEntity()) {
        if (!gcNetIsLockStep()) {
            world.InitialNetUpdate(m_entity, m_connection);
        }
        // Client ids are the connection index plus one, which leaves 0 for no client: connection 0
        // becomes client 1. The assignment message follows the entity's initial update.
        world.SetNetClientId(m_entity, connectionIndex + 1, m_connection);
        world.SendAssignPlayerId(m_connection, m_nRemoteController, GetIndex(), m_entity, m_name);
        NetUpdateAll(true);
        ApplyJoinEvents(gcPlayerWorld::kOnPlayerJoined);
    } else if (nwConnection* const stillOpen = nwSocket::GetConnection(m_connection)) {
        stillOpen->Close();
    }
    m_bJoining = false;
    m_bInEvents = false;
}

// Gathers the game socket's open connections and sends them the state of the slots. The local
// array relies on GetMaxConnections staying within kMaxConnections.
void gcPlayer::NetUpdateAll(bool full)
{
    const nwSocket* const socket = nwSocket::GetSocket(nwLink::GetGameSocket());
    if (socket == nullptr) {
        return;
    }
    nwConnectionHandle connections[nwSocket::kMaxConnections];
    int count = 0;
    for (int i = 0; i < socket->GetMaxConnections(); ++i) {
        const nwConnectionHandle handle = socket->GetConnection(i);
        if (nwSocket::GetConnection(handle) != nullptr) {
            connections[count++] = handle;
        }
    }
    NetSendStates(count, connections, full);
}

void gcPlayer::NetSendStates(int count, const nwConnectionHandle* connections, bool full)
{
    gcPlayerWorld& world = GetWorld();
    for (int i = 0; i < count; ++i) {
        const nwConnectionHandle handle = connections[i];
        const nwConnection* const connection = nwSocket::GetConnection(handle);
        if (connection == nullptr || (connection->GetSendMask() & 1u) == 0) {
            continue;
        }
        // The handle is resolved again for each slot, since a send may end the connection midway.
        for (int slot = 0; slot < kMaxPlayers && nwSocket::GetConnection(handle) != nullptr; ++slot) {
            if (gcNetIsClient()) {
                // True for one value in eight, so acknowledgements are spread over many updates
                // rather than sent for every slot each time.
                if (!gcNetIsLockStep() && (cIRand() & 7u) == 7u) {
                    world.SendAckPlayerState(handle, slot);
                }
            } else if (GetPlayers()[slot].m_connection != handle) {
                world.SendPlayerState(handle, slot, full);
            }
        }
    }
}

// Reserves a slot for a client's request; UpdateAll and HandleJoin do the rest. Returns false
// without closing the connection when the map is not ready or the client names another map
// instance, but closes it when no slot is free.
bool gcPlayer::AcceptRemotePlayer(nwConnectionHandle connection, int remoteController, const char* name,
                                  float joinParameter, uint32_t mapInstanceId)
{
    const gcPlayerWorld& world = GetWorld();
    if (world.IsMapLoadInProgress() || !world.IsMapLoaded(false) || mapInstanceId != world.GetMapInstanceId()) {
        return false;
    }
    gcPlayer* const player = Get(FindFreeSlot());
    if (player == nullptr) {
        cLogWarn_("MsgRequestPlayerId: Unable to assign a valid player to the client.  Closing remote connection.");
        if (nwConnection* const requester = nwSocket::GetConnection(connection)) {
            requester->Close();
        }
        return false;
    }
    player->m_connection = connection;
    player->m_nRemoteController = remoteController;
    player->SetName(name);
    player->m_fJoinParameter = joinParameter;
    // Not local, so FindByController passes over the slot and UpdateAll watches its connection.
    player->m_bLocal = false;
    player->m_bJoining = true;
    return true;
}

void gcPlayer::OnAssignPlayerId(int slot, const char* name, cHandle entity, int controller)
{
    gcPlayer* const player = Get(slot);
    if (player == nullptr) {
        return;
    }
    player->SetName(name);
    // The entity goes in before the controller, because SetController raises the assigned event
    // only for a slot that has one.
    player->SetEntity(entity);
    player->SetController(controller, true);
}

// One entry point for saving, loading, sending and clearing; the visitor's operation decides
// which. A null stream from BeginWrite or BeginRead means there are no fields to handle, and then
// the matching End call is left out too.
void gcPlayer::Replicate(gcReplicationVisitor* visitor)
{
    const gcEventsOff eventsOff;
    if (visitor->IsWriteOp()) {
        if (cOutStream* const out = visitor->BeginWrite(m_replication, kReplicateInterval)) {
            WriteState(*visitor, *out);
            visitor->EndWrite();
        }
    } else if (cInStream* const in = visitor->BeginRead(m_replication)) {
        ReadState(*visitor, *in);
        visitor->EndRead();
    }
}

// ReadState must read these fields in the same order and under the same conditions. A dynamic
// instance is described by template and key, from which the reader can create it; any other entity
// is written as a plain handle.
void gcPlayer::WriteState(gcReplicationVisitor& visitor, cOutStream& out) const
{
    const gcPlayerWorld& world = GetWorld();
    const bool dynamic = m_entity.Get() != nullptr && world.IsDynamicInstance(m_entity);
    out.Write(dynamic);
    if (dynamic) {
        world.GetTemplate(m_entity).Write(out);
        cObjectKey(m_entity.Get()).Write(out);
    } else {
        m_entity.Write(out);
    }
    if (visitor.IsNetOp()) {
        out.Write(m_name);
        if (gcNetIsLockStep()) {
            out.Write(HasEntity() ? world.GetNetClientId(m_entity) : 0, kClientIdBits, false);
        }
    }
}

// Every field is read before anything changes: a state that runs past its stream leaves the
// slot as it was.
void gcPlayer::ReadState(gcReplicationVisitor& visitor, cInStream& in)
{
    bool dynamic = false;
    in.Read(dynamic);
    cHandle entity;
    cHandle entityTemplate;
    cObjectKey key;
    if (dynamic) {
        entityTemplate.Read(in);
        key.Read(in);
    } else {
        entity.Read(in);
    }
    char name[kNameSize] = {};
    int clientId = 0;
    // These two conditions mirror the writer's. If they differed, the reads that follow would
    // start at the wrong place in the stream.
    const bool withName = visitor.IsNetOp();
    const bool withClientId = withName && gcNetIsLockStep();
    if (withName) {
        in.Read(name, kNameSize);
    }
    if (withClientId) {
        in.Read(clientId, kClientIdBits, false);
    }
    if (in.HasBufferOverflowed()) {
        cLogWarn_("gcPlayer: [%s] state ends early; not applied.", m_name);
        return;
    }
    // Left until after the overflow check, because it may create an entity.
    if (dynamic) {
        entity = FindOrCreateDynamic(entityTemplate, key);
    }
    if (withName) {
        SetName(name);
    }
    if (withClientId && entity.Get() != nullptr) {
        GetWorld().SetNetClientId(entity, clientId, nwConnectionHandle());
    }
    // Still runs when no entity was found or created: the empty handle then detaches the one the
    // slot held.
    SetEntity(entity);
}

// Searches by key before creating, so repeated states for one instance yield the same entity.
// Returns an empty handle while the map is not ready or when the template does not resolve.
cHandle gcPlayer::FindOrCreateDynamic(cHandle entityTemplate, uint32_t key) const
{
    gcPlayerWorld& world = GetWorld();
    if (world.IsMapLoadInProgress() || !world.IsMapLoaded(false) || entityTemplate.Get() == nullptr) {
        return cHandle();
    }
    const cObjectKey objectKey(cGUID(key, 0));
    if (cObject* const existing = cManager::Find(objectKey)) {
        return cHandle(existing);
    }
    // Same numbering as in HandleJoin: connection 2 owns as 3, and a client always passes 0.
    const int owner = gcNetIsClient() ? 0 : m_connection.GetConnectionIndex() + 1;
    return world.CreateDynamicInstance(entityTemplate, objectKey.GetGUID(), owner);
}

// Wipes what is recorded about one connection for the slots. With NetClear, BeginWrite zeroes the
// record and returns null, so no stream is needed and no fields are written.
void gcNetResetReplication(int connection)
{
    gcReplicationVisitor visitor(gcReplicationVisitor::NetClear);
    visitor.SetNetConnection(connection);
    for (int slot = 0; slot < gcPlayer::kMaxPlayers; ++slot) {
        gcPlayer::Get(slot)->Replicate(&visitor);
    }
}
