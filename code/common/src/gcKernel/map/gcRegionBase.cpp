#include "gcKernel/map/gcRegionBase.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcStaticInstance.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/memory/cMemPool.h"

template class cReflected<gcRegionBase, cFactory>;

gcRegionBase::gcRegionBase(cBase* owner)
    : cReflected(owner)
{
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this)) {
        pool->SetFactory(this);
    }
}

void gcRegionBase::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        WriteGroups(block);
        m_roomSet.Write(block);
        m_defaultEnvironment.Write(block);
        m_streamedCinematicGroups.Write(block);
    });
}

bool gcRegionBase::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        return ReadGroups(block, pool) && m_roomSet.ReadHeldBy(block, this) && m_defaultEnvironment.ReadHeldBy(block, this)
            && m_streamedCinematicGroups.Read(block, gcStreamedCinematicConfigGroupRecord::Type());
    });
}

void gcRegionBase::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                   unsigned int flags)
{
    cFactory::VisitReferences(mask, referrer, visit, context, flags);
    for (int i = 0; i < m_streamedCinematicGroups.GetSize(); ++i) {
        cObject::VisitReferenced(m_streamedCinematicGroups.Get(i), mask, this, visit, context, flags);
    }
    cObject::VisitReferenced(m_roomSet.Get(), mask, this, visit, context, flags);
    cObject::VisitReferenced(m_defaultEnvironment.Get(), mask, this, visit, context, flags);
}

bool gcRegionBase::AddToWorld()
{
    if (IsAddedWorld()) {
        return false;
    }
    m_nRegionFlags |= kFlag_AddedWorld;
    if (eRoomSet* const roomSet = m_roomSet.Get()) {
        roomSet->AddToWorld(m_pWorld);
    }
    gcMap* const map = gcMap::Get();
    eWorld* const mapWorld = map != nullptr ? map->GetWorld() : m_pWorld;
    ForEachObject<gcStaticInstance>([&](gcStaticInstance& instance) { instance.Activate(true, mapWorld); });
    ForEachObject<eNavMesh>([](eNavMesh& mesh) { mesh.Activate(true); });
    if (map == nullptr || !map->ApplyRegionState(this)) {
        StartObjects();
    }
    cViewUpdate(true);
    return true;
}

void gcRegionBase::StartObjects()
{
    ForEachObject<gcTrigger>([](gcTrigger& trigger) { trigger.Activate(trigger.IsInitiallyActive()); });
    ForEachObject<gcTimer>([](gcTimer& timer) {
        if (timer.IsInitiallyActive()) {
            timer.Activate(true, true);
        }
    });
}

bool gcRegionBase::RemoveFromWorld()
{
    if (!IsAddedWorld()) {
        return false;
    }
    if (gcMap* const map = gcMap::Get()) {
        map->CaptureRegionState(this);
    }
    m_nRegionFlags &= ~kFlag_AddedWorld;
    gcTimer::DeactivateAll(cMemPool::GetPoolFromPtr(this));
    ForEachObject<eNavMesh>([](eNavMesh& mesh) { mesh.Activate(false); });
    ForEachObject<gcTrigger>([](gcTrigger& trigger) {
        if (trigger.IsActive()) {
            trigger.Activate(false);
        }
    });
    ForEachObject<gcStaticInstance>([](gcStaticInstance& instance) { instance.Activate(false, nullptr); });
    if (eRoomSet* const roomSet = m_roomSet.Get()) {
        roomSet->RemoveFromWorld(m_pWorld);
    }
    return true;
}
