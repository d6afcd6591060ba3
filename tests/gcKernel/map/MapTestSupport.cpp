#include "MapTestSupport.h"

#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/settings/gcConfig.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

#include <cstdio>

template class cReflected<tRegion, gcRegionBase>;

namespace {

const cGUIDT<gcMap> kMapGUID(cGUID(0x4D, 1));

} // namespace

tRegion::tRegion(cBase* owner) : cReflected(owner)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    m_groups[0] = gcTriggerGroup::New(pool, this);
    m_groups[1] = gcTimerGroup::New(pool, this);
}

tRegion::~tRegion()
{
    gcTimer::DeactivateAll(cMemPool::GetPoolFromPtr(this));
    DeleteGroups();
}

gcTrigger& tRegion::AddTrigger()
{
    gcTrigger* const trigger = gcTrigger::New(cMemPool::GetPoolFromPtr(this), m_groups[0]);
    m_groups[0]->AddObject(trigger, cGUID(GetGUID().word1, m_nNextGUID++), false, true);
    return *trigger;
}

gcTimer& tRegion::AddTimer(cTimeValue length)
{
    gcTimer* const timer = gcTimer::New(cMemPool::GetPoolFromPtr(this), m_groups[1]);
    m_groups[1]->AddObject(timer, cGUID(GetGUID().word1, m_nNextGUID++), false, true);
    timer->SetLength(length);
    return *timer;
}

cObject* tRegion::Nth(int group, int index) const
{
    cObject* o = m_groups[group]->GetFirst();
    for (int i = 0; i < index && o != nullptr; ++i) {
        o = m_groups[group]->GetNext(o);
    }
    return o;
}

MapFixture::MapFixture() : m_game(NewGame()), m_map(*m_game.CreateMap(kMapGUID, gcConfig::kWithRegions)) {}

MapFixture::~MapFixture()
{
    for (tPooledRegion& pooled : m_regions) {
        delete pooled.region;
    }
    gcGame::DeleteMap();
}

void MapFixture::ListRegions(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs, int bufferSize)
{
    gcRegionSetGroup* const group = gcRegionSetGroup::New(PoolOf(m_map), nullptr);
    for (const auto& [first, second] : pairs) {
        gcRegionSet* const set = gcRegionSet::New(PoolOf(m_map), nullptr);
        set->SetRegion(0, first != 0 ? RegionGUID(first) : cGUIDT<gcRegion>());
        set->SetRegion(1, second != 0 ? RegionGUID(second) : cGUIDT<gcRegion>());
        group->AddRegionSet(set);
    }
    m_map.AddRegionSetGroup(group);
    gcConfig* const config = gcConfig::Get();
    config->GetProperties()->FindProperty("Region State BufferSize")->SetValue(*config, int32_t {bufferSize});
    m_map.Reset(PoolOf(m_map), false);
}

tRegion& MapFixture::NewRegion(uint32_t n)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Region %u", n);
    auto pool = std::make_unique<cDynamicMemPool>(name, 256 * 1024, 0);
    tRegion* const region = tRegion::New(pool.get(), nullptr);
    region->SetGUID(RegionGUID(n));
    region->SetName(name);
    region->SetWorld(m_map.GetWorld());
    m_regions.push_back({std::move(pool), region});
    return *region;
}
