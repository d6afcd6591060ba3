#pragma once

// The map tests' frame: a game with a map that streams regions, and tRegion, a streamed
// region of the map's region list standing in for the region class: triggers and timers of
// its own in a pool of its own, and a room set when a test gives it one. Regions come from
// region sets the test lists; the map is reset so that its region state buffer has the size
// asked for and an entry per listed region.

#include "../kernel/GameTestSupport.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegionBase.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class tRegion : public cReflected<tRegion, gcRegionBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "tRegion", .friendlyName = "Test Region", .id = 739};

    explicit tRegion(cBase* owner);
    ~tRegion() override;
    tRegion& operator=(const tRegion&) { return *this; }

    cGroup** GetGroups(int* count) override
    {
        *count = 2;
        return m_groups;
    }

    gcTrigger& AddTrigger();
    gcTimer& AddTimer(cTimeValue length);
    gcTrigger& Trigger(int index) const { return *static_cast<gcTrigger*>(Nth(0, index)); }
    gcTimer& Timer(int index) const { return *static_cast<gcTimer*>(Nth(1, index)); }

private:
    cObject* Nth(int group, int index) const;

    cGroup* m_groups[2] = {}; // triggers, timers
    uint32_t m_nNextGUID = 1;
};

extern template class cReflected<tRegion, gcRegionBase>;

class MapFixture : public GameTest {
protected:
    static constexpr int kStateBufferSize = 256; // bytes

    MapFixture();
    ~MapFixture() override;

    static cGUIDT<gcRegion> RegionGUID(uint32_t n) { return cGUIDT<gcRegion>(cGUID(0x52, n)); }
    static cMemPool* PoolOf(const gcMap& map) { return cMemPool::GetPoolFromPtr(&map); }

    // One region-set group of the pairs of region numbers (0: none); the map is reset with a
    // state buffer of bufferSize bytes.
    void ListRegions(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs, int bufferSize = kStateBufferSize);
    // Region n in a pool of its own, sharing the map's world.
    tRegion& NewRegion(uint32_t n);
    // The map runs, as captures need.
    void Run() { m_map.SetFlag(gcMap::kFlag_Running, true); }

    gcGame& m_game;
    gcMap& m_map;

private:
    struct tPooledRegion {
        std::unique_ptr<cDynamicMemPool> pool;
        tRegion* region;
    };
    std::vector<tPooledRegion> m_regions;
};
