#pragma once

// gcRegionBase: the factory a map and its streamed regions share: it owns groups of placed
// objects, names the room set and default environment of the world it joins, and lists the
// streamed cinematics that may play while it is loaded. Main thread only, except that the
// background loader reads it while the main thread waits.
//
// Not here yet, for the classes that are not built: the entities, fire detectors and fire
// volumes joining, leaving and replicating (the region's triggers, portals and timers
// replicate); the streamed cinematics (their look-ups, creating and loading one, and the
// pool-reset notice that stops and deletes them: the group array reads and writes, but holds
// no group until gcStreamedCinematicConfigGroup exists).

#include "gcKernel/kernel/gcGameRecords.h"
#include "gcKernel/net/gcReplicationGroup.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cFactory.h"
#include "cFoundation/object/cGroup.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eRoomEnvironment;
class gcReplicationVisitor;
class eRoomSet;
class eWorld;

class gcRegionBase : public cReflected<gcRegionBase, cFactory> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRegionBase", .friendlyName = "Region Base", .id = 179,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 6; // of the stored block, written and newest read
    // read still: 5 has no streamed cinematic groups (only the records of one group, "Main"),
    // 4 no default environment either, 3 no room set and, after the groups, a list of old
    // objects that is skipped
    static constexpr unsigned int kOldestVersion = 3;

    // Becomes the factory of the pool it lives in.
    explicit gcRegionBase(cBase* owner);
    // The pool it lives in has no factory any more.
    ~gcRegionBase() override;

    // The block: the factory's, the groups, the room set, the default environment and the
    // streamed cinematic groups. Versions 3 to 6, each with what it stores; a room set that
    // resolves takes the default environment. The visit: the factory's contents, then each
    // streamed cinematic group, the room set and the default environment.
    static const cFields& Fields();
    // After a read that fails (another version, a part that does not read): every group
    // emptied.
    void OnReadFailed();

    bool IsAddedWorld() const { return (m_nRegionFlags & kFlag_AddedWorld) != 0; }
    eWorld* GetWorld() const { return m_pWorld; }
    void SetWorld(eWorld* world) { m_pWorld = world; }
    const cHandleT<eRoomSet>& GetRoomSet() const { return m_roomSet; }
    void SetRoomSet(const cHandleT<eRoomSet>& roomSet) { m_roomSet = roomSet; } // "RoomSet"
    const cHandleT<eRoomEnvironment>& GetDefaultEnvironment() const { return m_defaultEnvironment; }
    void SetDefaultEnvironment(const cHandleT<eRoomEnvironment>& environment) { m_defaultEnvironment = environment; }
    const cBaseArray& GetStreamedCinematicGroups() const { return m_streamedCinematicGroups; }
    int GetNumStreamedCinematicConfigGroups() const { return m_streamedCinematicGroups.GetSize(); }

    // Joins the world: the room set, the static instances' geometry, the navigation meshes;
    // then the map's captured state for this region, or without one the stored start: the
    // triggers' and timers' "Initially Active". False when already added.
    virtual bool AddToWorld();
    // Leaves the world: the state is captured first; the pool's timers stop, the navigation
    // meshes, triggers and static instances leave, then the room set. False when not added.
    virtual bool RemoveFromWorld();
    // The region's run-time state through visitor, written or read by its operation: one
    // record each for the triggers' active flags, the room set's portals (an 8-bit count,
    // then their active flags) and the timers (active flag, length, time alive), objects in
    // group order. A room set of more than kMaxReplicatedPortals portals is not replicated:
    // the writer stores a count of 0 and the reader changes no portal, each with a log line;
    // a stored count that differs from the room set's touches only the portals both have.
    virtual void Replicate(gcReplicationVisitor* visitor);
    // The save-game form of Replicate: the same state.
    virtual void MemCardReplicate(gcReplicationVisitor& visitor) { Replicate(&visitor); }

protected:
    static constexpr int kRecordInterval = 30; // updates between sends of a changed record

    // Calls visit for every object of every group that holds objects of T's type.
    template <class T, class F>
    void ForEachObject(F visit);

private:
    static constexpr uint32_t kFlag_AddedWorld = 0x1;
    static constexpr int kMaxReplicatedPortals = 255; // the count's 8 bits

    // The groups, logged as the region loads.
    void WriteOwnGroups(cWriteBlock& block) const;
    bool ReadOwnGroups(cReadBlock& block);
    // What the block holds after the groups, by its version.
    void WriteFields(cWriteBlock& block) const;
    bool ReadFields(cReadBlock& block);
    // The stored start of the region's objects, when no captured state applies: its entities
    // join world, its triggers and timers start as they are set to.
    void StartObjects(eWorld* world);
    // The editor's list of streamed cinematic groups: element i (null outside the list), a
    // new element i, owned from now on.
    cBase* GetStreamedCinematicGroupAt(int index) const;
    void SetStreamedCinematicGroupAt(int index, cBase* group);
    // One flag per object of T, its active state; a reader sets each (Activate).
    template <class T>
    void ReplicateActivity(gcReplicationVisitor& visitor, gcReplicationGroup& record);
    void ReplicatePortals(gcReplicationVisitor& visitor);
    void ReplicateTimers(gcReplicationVisitor& visitor);

    uint32_t m_nRegionFlags = 0;
    eWorld* m_pWorld = nullptr; // not owned: the map's
    cHandleT<eRoomSet> m_roomSet;
    cHandleT<eRoomEnvironment> m_defaultEnvironment;
    cBaseArray m_streamedCinematicGroups {this}; // gcStreamedCinematicConfigGroup
    // The change records of Replicate.
    gcReplicationGroup m_triggerRecord;
    gcReplicationGroup m_portalRecord;
    gcReplicationGroup m_timerRecord;
    gcReplicationGroup m_fireDetectorRecord;
    gcReplicationGroup m_fireVolumeRecord;
};

template <class T, class F>
void gcRegionBase::ForEachObject(F visit)
{
    int count = 0;
    cGroup** const groups = GetGroups(&count);
    for (int i = 0; i < count; ++i) {
        if (groups[i] == nullptr || groups[i]->GetManagedType() != T::Type()) {
            continue;
        }
        for (cObject* object = groups[i]->GetFirst(); object != nullptr; object = groups[i]->GetNext(object)) {
            visit(*static_cast<T*>(object));
        }
    }
}

extern template class cReflected<gcRegionBase, cFactory>;
