#pragma once

// The map of the map-state targets and of the seed writer that makes their corpus: a map of
// the game without region pools, whose region sets list regions 1, 2 and 3, with a region
// state buffer of kStateBufferSize bytes, two variables, a trigger and a timer of its own;
// regions 1 and 2 stand in for the region class (fRegion: a trigger, a timer and a room set
// of two portals each, in a pool of their own), region 3 never joins. Type id 739.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegionBase.h"

#include "cFoundation/memory/cDynamicMemPool.h"

class fRegion : public cReflected<fRegion, gcRegionBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "fRegion", .friendlyName = "Fuzz Region", .id = 739};
    static constexpr int kNumGroups = 4; // triggers, timers, portals, room sets

    explicit fRegion(cBase* owner);
    ~fRegion() override;
    fRegion& operator=(const fRegion&) { return *this; }

    cGroup** GetGroups(int* count) override
    {
        *count = kNumGroups;
        return m_groups;
    }

private:
    cGroup* m_groups[kNumGroups] = {};
};

extern template class cReflected<fRegion, gcRegionBase>;

namespace fuzz {

class MapStateScene {
public:
    static constexpr int kStateBufferSize = 512; // bytes
    static constexpr int kNumRegions = 2; // in the world; a third is only listed

    // The map in game's "Map" pool, running, its regions in the world; null map when the
    // pool or the configuration refuses.
    explicit MapStateScene(gcGame& game);
    // The regions, then the map; both pools are empty again.
    ~MapStateScene();
    MapStateScene(const MapStateScene&) = delete;
    MapStateScene& operator=(const MapStateScene&) = delete;

    gcMap* GetMap() const { return m_pMap; }
    fRegion* GetRegion(int index) const { return m_pRegions[index]; }
    // The map's states and variables as a save game writes them; returns the bytes written.
    int Write(uint8_t* out, int size) const;

private:
    gcMap* m_pMap = nullptr;
    fRegion* m_pRegions[kNumRegions] = {};
};

} // namespace fuzz
