#pragma once

// The map tests' frame: the region tests' map that streams regions, with regions of the
// map's region list made in pools of their own (as many as a test needs, beyond the map's
// two slots), their triggers and timers placed in their own groups. Regions come from region
// sets the test lists; the map is reset so that its region state buffer has the size asked
// for and an entry per listed region.

#include "RegionTestSupport.h"

#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

class MapFixture : public RegionTest {
protected:
    static constexpr int kStateBufferSize = 256; // bytes

    ~MapFixture() override;

    static cMemPool* PoolOf(const gcMap& map) { return cMemPool::GetPoolFromPtr(&map); }

    // One region-set group of the pairs of region numbers (0: none); the map is reset with a
    // state buffer of bufferSize bytes.
    void ListRegions(std::initializer_list<std::pair<unsigned int, unsigned int>> pairs,
                     int bufferSize = kStateBufferSize);
    // Region n, called "Region <n>", in a pool of its own, sharing the map's world.
    gcRegion& NewRegion(uint32_t n);
    // The map runs, as captures need.
    void Run() { m_map.SetFlag(gcMap::kFlag_Running, true); }

private:
    struct tPooledRegion {
        std::unique_ptr<cDynamicMemPool> pool;
        gcRegion* region;
    };
    std::vector<tPooledRegion> m_regions;
};
