/*
 * Builds a running map with its region sets, script objects and regions, writes its state into a
 * caller's buffer and tears it down again. The constructor shapes the map and resets it before it
 * adds variables, triggers, timers and regions. NewRegion and AddRoomSet fill one region at a
 * time, and Release serves both a failed construction and the destructor.
 */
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
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"

namespace {

constexpr int kPortalsPerRoomSet = 2;

cGUIDT<gcRegion> RegionGUID(uint32_t n)
{
    return cGUIDT<gcRegion>(cGUID(0x52, n));
}

// A trigger and a timer in the given groups, under GUIDs from first.
void AddTriggerAndTimer(cGroup* triggers, cGroup* timers, uint32_t first)
{
    // Both objects come from the pool that holds the triggers group; they take GUIDs first and
    // first + 1.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(triggers);
    triggers->AddObject(gcTrigger::New(pool, triggers), cGUID(0x57, first), false, true);
    gcTimer* const timer = gcTimer::New(pool, timers);
    timers->AddObject(timer, cGUID(0x57, first + 1), false, true);
    timer->SetLength(600);
}

} // namespace

namespace fuzz {

MapStateScene::MapStateScene(gcGame& game)
{
    gcConfig* const config = gcConfig::Get();
    m_pMap = config != nullptr ? game.CreateMap(cGUIDT<gcMap>(cGUID(0x4D, 1)), gcConfig::kWithRegions) : nullptr;
    if (m_pMap == nullptr) {
        return;
    }
    cMemPool* const pool = cMemPool::GetPoolFromPtr(m_pMap);
    gcRegionSetGroup* const sets = gcRegionSetGroup::New(pool, nullptr);
    for (const uint32_t first : {1u, 3u}) {
        gcRegionSet* const set = gcRegionSet::New(pool, nullptr);
        set->SetRegion(0, RegionGUID(first));
        // The first pass lists regions 1 and 2; the second lists region 3 and leaves its other
        // entry a null GUID.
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
    // The map's pair takes GUIDs 10 and 11, apart from the 1 and 2 that each region uses in its
    // own groups.
    AddTriggerAndTimer(m_pMap->GetGroup(gcMap::kTriggers), m_pMap->GetGroup(gcMap::kTimers), 10);
    m_pMap->SetFlag(gcMap::kFlag_Running, true);
    for (int i = 0; i < kNumRegions; ++i) {
        m_pRegions[i] = NewRegion(i);
        // One refused region gives up the whole scene, so a non-null map means every region
        // exists. Entries not yet reached are still null, which Release can delete.
        if (m_pRegions[i] == nullptr) {
            Release();
            return;
        }
    }
}

gcRegion* MapStateScene::NewRegion(int index) const
{
    // Index 0 makes region 1 and index 1 region 2, the GUIDs listed by the first region set.
    gcRegion* const region = m_pMap->CreateRegion(RegionGUID(1 + uint32_t(index)), index, false);
    if (region != nullptr) {
        AddTriggerAndTimer(region->GetGroup(gcRegion::kTriggers), region->GetGroup(gcRegion::kTimers), 1);
        region->SetRoomSet(cHandleT<eRoomSet>(AddRoomSet(index)));
        region->AddToWorld();
    }
    return region;
}

eRoomSet* MapStateScene::AddRoomSet(int index) const
{
    cMemPool* const pool = cMemPool::GetPoolFromPtr(m_pMap);
    cGroup* const roomSets = m_pMap->GetGroup(gcMap::kRoomSets);
    cGroup* const portals = m_pMap->GetGroup(gcMap::kPortals);
    eRoomSet* const roomSet = eRoomSet::New(pool, roomSets);
    roomSets->AddObject(roomSet, cGUID(0x58, 1 + uint32_t(index)), false, true);
    roomSet->GetPortals().SetSize(kPortalsPerRoomSet, cHandleT<ePortal>());
    for (int i = 0; i < kPortalsPerRoomSet; ++i) {
        ePortal* const portal = ePortal::New(pool, portals);
        // Portal GUIDs run on across room sets: index 0 takes 1 and 2, index 1 takes 3 and 4.
        portals->AddObject(portal, cGUID(0x59, 1 + uint32_t(index * kPortalsPerRoomSet + i)), false, true);
        roomSet->GetPortals()[i] = cHandleT<ePortal>(portal);
    }
    return roomSet;
}

void MapStateScene::Release()
{
    // After a failed construction the destructor still calls this, with nothing left to do.
    if (m_pMap == nullptr) {
        return;
    }
    for (int i = 0; i < kNumRegions; ++i) {
        delete m_pRegions[i];
        m_pRegions[i] = nullptr;
        // Regions go before the map because this check reaches their pools through it; a byte
        // still in use stops the run.
        fuzz::Require(m_pMap->GetRegionPool(i).GetAllocator()->GetUsedSize() == 0);
    }
    gcGame::DeleteMap();
    m_pMap = nullptr;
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
