#include "support/FuzzMapState.h"

#include "support/FuzzSupport.h"

#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/net/gcReplicationVisitor.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/settings/gcConfig.h"

#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/io/cOutStream.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<fRegion, gcRegionBase>;

namespace {

cGUIDT<gcRegion> RegionGUID(uint32_t n)
{
    return cGUIDT<gcRegion>(cGUID(0x52, n));
}

// A trigger and a timer in factory's groups 0 and 1, under GUIDs from first.
void AddTriggerAndTimer(cGroup* triggers, cGroup* timers, uint32_t first)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(triggers);
    triggers->AddObject(gcTrigger::New(pool, triggers), cGUID(0x57, first), false, true);
    gcTimer* const timer = gcTimer::New(pool, timers);
    timers->AddObject(timer, cGUID(0x57, first + 1), false, true);
    timer->SetLength(600);
}

// Each region's own pool, kept for the process.
cDynamicMemPool& RegionPool(int index)
{
    static cDynamicMemPool s_first("Fuzz Region 1", 256 * 1024, 0);
    static cDynamicMemPool s_second("Fuzz Region 2", 256 * 1024, 0);
    return index == 0 ? s_first : s_second;
}

} // namespace

fRegion::fRegion(cBase* owner) : cReflected(owner)
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    m_groups[0] = gcTriggerGroup::New(pool, this);
    m_groups[1] = gcTimerGroup::New(pool, this);
    m_groups[2] = ePortalGroup::New(pool, this);
    m_groups[3] = eRoomSetGroup::New(pool, this);
    AddTriggerAndTimer(m_groups[0], m_groups[1], 1);
    eRoomSet* const roomSet = eRoomSet::New(pool, m_groups[3]);
    m_groups[3]->AddObject(roomSet, cGUID(0x58, 1), false, true);
    roomSet->GetPortals().SetSize(2, cHandleT<ePortal>());
    for (int i = 0; i < 2; ++i) {
        ePortal* const portal = ePortal::New(pool, m_groups[2]);
        m_groups[2]->AddObject(portal, cGUID(0x59, 1 + uint32_t(i)), false, true);
        roomSet->GetPortals()[i] = cHandleT<ePortal>(portal);
    }
    SetRoomSet(cHandleT<eRoomSet>(roomSet));
}

fRegion::~fRegion()
{
    gcTimer::DeactivateAll(cMemPool::GetPoolFromPtr(this));
    DeleteGroups();
}

namespace fuzz {

MapStateScene::MapStateScene(gcGame& game)
{
    gcConfig* const config = gcConfig::Get();
    m_pMap = config != nullptr ? game.CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithoutRegions) : nullptr;
    if (m_pMap == nullptr) {
        return;
    }
    cMemPool* const pool = cMemPool::GetPoolFromPtr(m_pMap);
    gcRegionSetGroup* const sets = gcRegionSetGroup::New(pool, nullptr);
    for (const uint32_t first : {1u, 3u}) {
        gcRegionSet* const set = gcRegionSet::New(pool, nullptr);
        set->SetRegion(0, RegionGUID(first));
        set->SetRegion(1, first == 1 ? RegionGUID(2) : cGUIDT<gcRegion>());
        sets->AddRegionSet(set);
    }
    m_pMap->AddRegionSetGroup(sets);
    config->GetProperties()->FindProperty("Region State BufferSize")->SetValue(*config, int32_t {kStateBufferSize});
    m_pMap->Reset(pool, false);
    cGroup* const variables = m_pMap->GetGroup(gcMap::kVariables);
    for (uint32_t i = 0; i < 2; ++i) {
        variables->AddObject(gcVariable::New(pool, variables), cGUID(0x7A, 1 + i), false, true);
    }
    AddTriggerAndTimer(m_pMap->GetGroup(gcMap::kTriggers), m_pMap->GetGroup(gcMap::kTimers), 10);
    m_pMap->SetFlag(gcMap::kFlag_Running, true);
    for (int i = 0; i < kNumRegions; ++i) {
        m_pRegions[i] = fRegion::New(&RegionPool(i), nullptr);
        m_pRegions[i]->SetGUID(RegionGUID(1 + uint32_t(i)));
        m_pRegions[i]->SetWorld(m_pMap->GetWorld());
        m_pRegions[i]->AddToWorld();
    }
}

MapStateScene::~MapStateScene()
{
    for (int i = 0; i < kNumRegions; ++i) {
        delete m_pRegions[i];
        fuzz::Require(RegionPool(i).GetAllocator()->GetUsedSize() == 0);
    }
    gcGame::DeleteMap();
}

int MapStateScene::Write(uint8_t* out, int size) const
{
    cOutStream stream(out, size, false);
    gcReplicationVisitor visitor(gcReplicationVisitor::MemCardWrite);
    visitor.SetMemCardStream(&stream);
    m_pMap->Replicate(&visitor);
    return stream.NumBytesWritten();
}

} // namespace fuzz
