#pragma once

// gcRoomInstance: the game's side of one room of the world: it binds the room to a room
// environment (the room takes it, and refers back to the instance, at each Reset) and holds
// the room's two events, "OnRoomEnter" and "OnRoomExit", with a flag word; events and flags
// are data that nothing runs or reads while a map plays. Owns its events; the room and the
// environment are referenced by handle. Stored inside its region's file; main thread.
// gcRoomInstanceGroup holds the room instances of one region.

#include "gcKernel/script/gcEvent.h"

#include "cFoundation/object/cObject.h"
#include "cFoundation/object/cReflected.h"
#include "eRuntime/system/eResourceGroup.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"

#include <cstdint>

class gcRoomInstance : public cReflected<gcRoomInstance, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRoomInstance", .friendlyName = "Room Instance", .id = 544,
        .dataDirectory = "RoomInstances", .fileExtension = "rmi", .flags = 2};
    static constexpr unsigned int kVersion = 1; // of the stored block, the only one read

    explicit gcRoomInstance(cBase* owner) : cReflected(owner) {}
    // The room forgets the instance when it still refers to this one.
    ~gcRoomInstance() override;
    // The cObject part, both handles, both events and the flags.
    gcRoomInstance& operator=(const gcRoomInstance& source) = default;

    // With full, the base's reset first; then a room that resolves takes the environment and
    // refers back to this instance. A room that does not resolve binds nothing.
    void Reset(cMemPool* pool, bool full) override;
    // Ends a read with Reset(pool, false).
    bool OnRead(unsigned int version);

    const cHandleT<eRoom>& GetRoom() const { return m_room; }
    void SetRoom(cHandleT<eRoom> room) { m_room = room; }
    const cHandleT<eRoomEnvironment>& GetRoomEnvironment() const { return m_environment; }
    void SetRoomEnvironment(cHandleT<eRoomEnvironment> environment) { m_environment = environment; }
    gcEvent& GetOnRoomEnter() { return m_OnRoomEnter; }
    gcEvent& GetOnRoomExit() { return m_OnRoomExit; }

    unsigned int GetFlags() const { return m_flags; }
    // Flags = (flags without off) with on added.
    void SetFlagsOnOff(unsigned int on, unsigned int off) { m_flags = (m_flags & ~off) | on; }

    static const cFields& Fields();

private:
    cName GetNameValue() const { return cName(GetName()); }
    // The editor offers neither the name nor the room for editing.
    static bool IsNeverEditable(const cBase& /*instance*/) { return false; }

    cHandleT<eRoom> m_room; // "Room"
    cHandleT<eRoomEnvironment> m_environment; // "Room Environment"
    gcEvent m_OnRoomEnter {this, "OnRoomEnter"};
    gcEvent m_OnRoomExit {this, "OnRoomExit"};
    uint32_t m_flags = 0; // not stored
};

class gcRoomInstanceGroup : public eResourceGroup<gcRoomInstanceGroup, gcRoomInstance, 545, "gcRoomInstanceGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcRoomInstance, cObject>;
extern template class cReflected<gcRoomInstanceGroup, cGroup>;
