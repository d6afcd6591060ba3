#pragma once

// The map of the map-state targets and of the seed writer that makes their corpus: a map of
// the game with region pools, whose region sets list regions 1, 2 and 3, with a region state
// buffer of kStateBufferSize bytes, two variables, a trigger and a timer of its own; regions 1
// and 2 are made by the map in its two slots' pools, not placed in the slots (so only what a
// user of the scene captures is captured), each with a trigger and a timer in its own groups
// and a room set of two portals in the map's groups; region 3 never joins.

#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"

namespace fuzz {

class MapStateScene {
public:
    static constexpr int kStateBufferSize = 512; // bytes
    static constexpr int kNumRegions = 2; // in the world; a third is only listed

    // The map in game's "Map" pool, running, its regions in the world; null map when the
    // pools or the configuration refuse.
    explicit MapStateScene(gcGame& game);
    // The regions, then the map; the region pools are empty again.
    ~MapStateScene() { Release(); }
    MapStateScene(const MapStateScene&) = delete;
    MapStateScene& operator=(const MapStateScene&) = delete;

    gcMap* GetMap() const { return m_pMap; }
    gcRegion* GetRegion(int index) const { return m_pRegions[index]; }
    // The map's states and variables as a save game writes them; returns the bytes written.
    int Write(uint8_t* out, int size) const;

private:
    // Region index in slot index's pool, in the world with its objects; null when the pool
    // refuses.
    gcRegion* NewRegion(int index) const;
    // Region index's room set of two portals, in the map's groups.
    eRoomSet* AddRoomSet(int index) const;
    // What the constructor made goes; the map is null after.
    void Release();

    gcMap* m_pMap = nullptr;
    gcRegion* m_pRegions[kNumRegions] = {};
};

} // namespace fuzz
