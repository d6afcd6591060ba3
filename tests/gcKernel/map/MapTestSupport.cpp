/*
 * Builds the map tests' region list and their extra regions, each in a 256 KB pool that the
 * fixture keeps until it is destroyed.
 */
#include "MapTestSupport.h"

#include "gcKernel/settings/gcConfig.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <cstdio>

MapFixture::~MapFixture()
{
    // Regions must go before m_regions frees the pools they live in.
    for (tPooledRegion& pooled : m_regions) {
        delete pooled.region;
    }
}

void MapFixture::ListRegions(std::initializer_list<std::pair<unsigned int, unsigned int>> pairs, int bufferSize)
{
    AddRegionSets(pairs);
    gcConfig* const config = gcConfig::Get();
    config->GetProperties()->FindProperty("Region State BufferSize")->SetValue(*config, int32_t {bufferSize});
    // Reset comes last because it sizes the state buffer from the setting and the listed regions.
    m_map.Reset(PoolOf(m_map), false);
}

gcRegion& MapFixture::NewRegion(uint32_t n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Region %u", n);
    auto pool = std::make_unique<cDynamicMemPool>(name, 256 * 1024, 0);
    gcRegion* const region = gcRegion::New(pool.get(), nullptr);
    region->SetGUID(Guid(n));
    region->SetName(name);
    region->SetWorld(m_map.GetWorld());
    m_regions.push_back({std::move(pool), region});
    return *region;
}
