#pragma once

// gcRegionBase: the factory a map and its streamed regions share: it owns groups of placed
// objects, names the room set and default environment of the world it joins, and lists the
// streamed cinematics that may play while it is loaded. Built so far as far as the map uses
// it: its fields, its stored block and its reference walk; adding to and removing from the
// world, the streamed cinematics and replication come with the regions. Main thread only,
// except that the background loader reads it while the main thread waits.

#include "gcKernel/kernel/gcGameRecords.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cFactory.h"
#include "cFoundation/object/cHandle.h"

#include <cstdint>

class eWorld;

class gcRegionBase : public cReflected<gcRegionBase, cFactory> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRegionBase", .friendlyName = "Region Base", .id = 179,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 6; // of the stored block, the only one read yet

    // Becomes the factory of the pool it lives in.
    explicit gcRegionBase(cBase* owner);

    bool IsAddedWorld() const { return (m_nRegionFlags & kFlag_AddedWorld) != 0; }
    eWorld* GetWorld() const { return m_pWorld; }
    void SetWorld(eWorld* world) { m_pWorld = world; }
    const cHandle& GetRoomSet() const { return m_roomSet; }
    const cHandle& GetDefaultEnvironment() const { return m_defaultEnvironment; }
    const cBaseArray& GetStreamedCinematicGroups() const { return m_streamedCinematicGroups; }

    // The factory's block, the groups, the room set, the default environment and the
    // streamed cinematic groups.
    void Write(cFile& file) const override;
    // Version 6; another skips the block and fails.
    bool Read(cFile& file, cMemPool* pool) override;
    // The factory's contents, then each streamed cinematic group, the room set and the
    // default environment.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

private:
    static constexpr uint32_t kFlag_AddedWorld = 0x1;

    uint32_t m_nRegionFlags = 0;
    eWorld* m_pWorld = nullptr; // not owned: the map's
    cHandle m_roomSet; // eRoomSet
    cHandle m_defaultEnvironment; // eRoomEnvironment
    cBaseArray m_streamedCinematicGroups {this}; // gcStreamedCinematicConfigGroup
};

extern template class cReflected<gcRegionBase, cFactory>;
