/*
 * Loads and saves a region's room set, default environment and cinematic groups, and switches its
 * objects on and off in the world. Reading runs ReadOwnGroups first and ReadFields second, the
 * order in which the field table lists them, and OnReadFailed empties the groups when a read
 * breaks off. AddToWorld and RemoveFromWorld are a pair guarded by kFlag_AddedWorld, so a repeated
 * call returns false and changes nothing. Between them the map keeps run-time state: it is
 * captured before removal and applied on the next entry, and StartObjects supplies the initial
 * state when there is none to apply.
 */
#include "gcKernel/map/gcRegionBase.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcStaticInstance.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/debug/cViewMgr.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <climits>

template class cReflected<gcRegionBase, cFactory>;

namespace {

constexpr unsigned int kMinStoredObjectSize = 4; // bytes: the type id of an embedded object

} // namespace

gcRegionBase::gcRegionBase(cBase* owner)
    : cReflected(owner)
{
    // A region that lies in no pool gets null here and registers nowhere.
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this)) {
        pool->SetFactory(this);
    }
}

gcRegionBase::~gcRegionBase()
{
    // The entry is cleared only while it still names this region, so a factory set later by
    // someone else survives, and the pool is not left pointing at a destroyed region.
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this); pool != nullptr && pool->GetFactory() == this) {
        pool->SetFactory(nullptr);
    }
}

// The shown records first, then the rows of the visit in its order, none of them stored by
// itself: the fields after the groups are one form, whose parts differ by version.
const cFields& gcRegionBase::Fields()
{
    using T = gcRegionBase;
    static const cFieldTable<8> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Field<&T::m_roomSet>(cPropertyKind_FirstReference, "RoomSet",
            "Room set to use for this region")
            .Accepts(eRoomSet::Type())),
        cProperty(cPropertyDesc::Field<&T::m_defaultEnvironment>(cPropertyKind_FirstReference,
            "Default Environment", "Default environment for the region")
            .Accepts(eRoomEnvironment::Type())),
        cProperty(cPropertyDesc::ListAccessors<&T::SetStreamedCinematicGroupAt, &T::GetStreamedCinematicGroupAt,
            &T::GetNumStreamedCinematicConfigGroups>(
            cPropertyKind_SubObject, "Streamed Cinematic Groups", "Streamed Cinematic Config Groups", INT_MAX)
            .Accepts(gcStreamedCinematicConfigGroupRecord::Type())),
        cStoredForm<&T::WriteOwnGroups, &T::ReadOwnGroups>(),
        cStoredForm<&T::WriteFields, &T::ReadFields>(),
        cField<&T::m_streamedCinematicGroups>().NotStored(),
        cField<&T::m_roomSet>().NotStored(),
        cField<&T::m_defaultEnvironment>().NotStored(),
    });
    return s_fields;
}

cBase* gcRegionBase::GetStreamedCinematicGroupAt(int index) const
{
    if (index < 0 || index >= m_streamedCinematicGroups.GetSize()) {
        return nullptr;
    }
    return const_cast<cBase*>(m_streamedCinematicGroups.Get(index));
}

void gcRegionBase::SetStreamedCinematicGroupAt(int index, cBase* group)
{
    // The list never grows through this call: an index outside 0 to size - 1 is ignored and the
    // group is not stored.
    if (index >= 0 && index < m_streamedCinematicGroups.GetSize()) {
        m_streamedCinematicGroups.Set(index, group);
    }
}

void gcRegionBase::WriteOwnGroups(cWriteBlock& block) const
{
    WriteGroups(block);
}

bool gcRegionBase::ReadOwnGroups(cReadBlock& block)
{
    char name[256] = {};
    GetName(name);
    cLogInfo_("Loading %s: [%s]", GetType()->GetFriendlyName(), name);
    return ReadGroups(block, cMemPool::GetPoolFromPtr(this));
}

// ReadFields can fail after ReadOwnGroups has already succeeded, so the groups are emptied here as
// a whole instead of leaving a partly loaded region.
void gcRegionBase::OnReadFailed()
{
    EmptyGroups();
}

// Writes the newest layout only. The order has to match the branch of ReadFields for version 6 and
// up: room set, default environment, cinematic groups.
void gcRegionBase::WriteFields(cWriteBlock& block) const
{
    m_roomSet.Write(block);
    m_defaultEnvironment.Write(block);
    m_streamedCinematicGroups.Write(block);
}

bool gcRegionBase::ReadFields(cReadBlock& block)
{
    const unsigned int version = block.GetVersion();
    m_roomSet = {}; // what an old version does not store stays empty
    m_defaultEnvironment = {};
    // Version 3 holds a counted list of objects in place of the room set. Each one is skipped so
    // that the block stands at the next field, and both references stay empty.
    if (version == 3) {
        int count = 0;
        if (!block.ReadCount(kMinStoredObjectSize, INT_MAX, "gcRegionBase", "old objects", &count)) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            block.SkipBase();
        }
    } else {
        // Version 4 stores the room set alone, version 5 adds the default environment, and version
        // 6 adds the list of cinematic groups read further down.
        if (!m_roomSet.ReadHeldBy(block, this)) {
            return false;
        }
        if (version >= 5 && !m_defaultEnvironment.ReadHeldBy(block, this)) {
            return false;
        }
    }
    // The environment is handed over even when it is empty, as after reading version 4, so the
    // room set always follows the region's own value.
    if (eRoomSet* const roomSet = m_roomSet.Get()) {
        roomSet->SetDefaultEnvironment(m_defaultEnvironment);
    }
    if (version >= 6) {
        return m_streamedCinematicGroups.Read(block, gcStreamedCinematicConfigGroupRecord::Type());
    }
    // The records of the one group "Main" of old versions, kept with the group's class.
    m_streamedCinematicGroups.RemoveAll();
    cBaseArray mainRecords(this);
    return mainRecords.Read(block);
}

bool gcRegionBase::AddToWorld()
{
    if (IsAddedWorld()) {
        return false;
    }
    // Set before any object is touched, so a nested call made during activation returns at the
    // check above.
    m_nRegionFlags |= kFlag_AddedWorld;
    if (eRoomSet* const roomSet = m_roomSet.Get()) {
        roomSet->AddToWorld(m_pWorld);
    }
    gcMap* const map = gcMap::Get();
    // Objects go into the map's world when there is a map, and otherwise into the region's own.
    // The room set uses m_pWorld in both cases, and RemoveFromWorld passes the same one.
    eWorld* const mapWorld = map != nullptr ? map->GetWorld() : m_pWorld;
    ForEachObject<gcStaticInstance>([&](gcStaticInstance& instance) { instance.Activate(true, mapWorld); });
    ForEachObject<eNavMesh>([](eNavMesh& mesh) { mesh.Activate(true); });
    // Initial states are used only without a map or when ApplyRegionState returns false; running
    // both would overwrite the applied state with the initial one.
    if (map == nullptr || !map->ApplyRegionState(this)) {
        StartObjects(mapWorld);
    }
    cViewUpdate(true);
    return true;
}

// Gives the objects their starting state. Detectors and volumes are switched on without a
// condition, each trigger is told its initial state even if that is off, and a timer is touched
// only if it starts active.
void gcRegionBase::StartObjects(eWorld* world)
{
    ForEachObject<gcEntity>([&](gcEntity& entity) { entity.AddToWorld(world); });
    ForEachObject<gcFireDetector>([](gcFireDetector& detector) { detector.Activate(true); });
    ForEachObject<gcFireVolume>([](gcFireVolume& volume) { volume.Activate(true); });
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
    // Must come before the teardown below, since entities are about to be destroyed and the rest
    // switched off, and that is what would be captured instead.
    if (gcMap* const map = gcMap::Get()) {
        map->CaptureRegionState(this);
    }
    m_nRegionFlags &= ~kFlag_AddedWorld;
    const cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    gcEntity::DestroyAll(pool);
    gcTimer::DeactivateAll(pool);
    ForEachObject<eNavMesh>([](eNavMesh& mesh) { mesh.Activate(false); });
    ForEachObject<gcFireDetector>([](gcFireDetector& detector) { detector.Activate(false); });
    ForEachObject<gcFireVolume>([](gcFireVolume& volume) { volume.Activate(false); });
    ForEachObject<gcTrigger>([](gcTrigger& trigger) {
        if (trigger.IsActive()) {
            trigger.Activate(false);
        }
    });
    // Static geometry goes after entities and scripts, and the room set last, so the rooms outlast
    // the objects of the region that were placed in the world.
    ForEachObject<gcStaticInstance>([](gcStaticInstance& instance) { instance.Activate(false, nullptr); });
    if (eRoomSet* const roomSet = m_roomSet.Get()) {
        roomSet->RemoveFromWorld(m_pWorld);
    }
    return true;
}
