/*
 * Builds a map region around a fixed set of instance groups, one per kind of content, and runs its
 * load and unload events. The constructor creates the groups from a table of types, Fields exposes
 * them with the two events as properties, and the destructor deletes them. gcMap::OnMapStarted
 * applies the load event on a fresh start, while the unload event fires here as the region leaves
 * the world.
 */
#include "gcKernel/map/gcRegion.h"

#include "gcKernel/entity/gcEntityGroup.h"
#include "gcKernel/fire/gcFireDetectorGroup.h"
#include "gcKernel/fire/gcFireVolumeGroup.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcPendingGroup.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/map/gcStaticInstance.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/ref/gcDesiredFireDetector.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"

#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/ePath.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/render/light/eStaticLight.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eSky.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcRegion, gcRegionBase>;

namespace {

// A row's position is the group's index in m_pGroups, so rows must keep the order of gcGroups. A
// row too many fails to compile, but a swapped one does not.
constexpr gcPendingGroup::gcSlot kRegionGroupSlots[gcRegion::kNumGroups] = {
    {&ePointGroup::Type, &ePoint::Type},
    {&ePathGroup::Type, &ePath::Type},
    {&eNavMeshGroup::Type, &eNavMesh::Type},
    {&eStaticLightGroup::Type, &eStaticLight::Type},
    {&gcFireDetectorGroup::Type, &gcFireDetector::Type},
    {&gcFireVolumeGroup::Type, &gcFireVolume::Type},
    {&gcTriggerGroup::Type, &gcTrigger::Type},
    {&gcTimerGroup::Type, &gcTimer::Type},
    {&gcStaticInstanceGroup::Type, &gcStaticInstance::Type},
    {&gcEntityGroup::Type, &gcEntity::Type},
    {&gcCinematicGroupRecord::Type, &gcCinematicRecord::Type},
    {&eSkyGroup::Type, &eSky::Type},
    {&gcRoomInstanceGroup::Type, &gcRoomInstance::Type},
    {&eRoomEnvironmentGroup::Type, &eRoomEnvironment::Type},
};

} // namespace

gcRegion::gcRegion(cBase* owner)
    : cReflected(owner)
{
    // The pool is looked up from the region's own address. Without a game or a pool the companions
    // are skipped and the groups are still created.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    if (gcGame* const game = gcGame::Get(); game != nullptr && pool != nullptr) {
        game->SetMapCompanions(*pool);
    }
    gcPendingGroup::CreateAll(this, kRegionGroupSlots, m_pGroups);
}

// The map is told first, while the groups still exist.
gcRegion::~gcRegion()
{
    if (gcMap* const map = gcMap::Get()) {
        map->OnRegionDeleted(this);
    }
    DeleteGroups();
}

// Leaves m_pGroups alone: each region deletes its own groups, so sharing the pointers would delete
// them twice.
gcRegion& gcRegion::operator=(const gcRegion& source)
{
    cObject::operator=(source);
    m_OnRegionLoaded = source.m_OnRegionLoaded;
    m_OnRegionUnloading = source.m_OnRegionUnloading;
    return *this;
}

cGroup** gcRegion::GetGroups(int* count)
{
    *count = kNumGroups;
    return m_pGroups;
}

const cFields& gcRegion::Fields()
{
    using T = gcRegion;
    static const cFieldTable<3> s_fields("General", gcRegionBase::Properties(), {
        cProperty(cPropertyDesc::Accessors<nullptr, &T::GetGroup>(cPropertyKind_SubObject, "Region Instances",
            "Region specific instances.")
            .Enum(cGetEnum(gcGroups()))
            .Accepts(cGroup::Type())),
        cField<&T::m_OnRegionLoaded>(gcPropertyKind_Event, "OnRegionLoaded", "Called when the region loads"),
        cField<&T::m_OnRegionUnloading>(gcPropertyKind_Event, "OnRegionUnloading",
            "Called immediately before the region is saved and destroyed.")
            .Since(4),
    });
    return s_fields;
}

// A read that fails midway may have filled some groups already, so their contents are dropped.
void gcRegion::OnReadFailed()
{
    EmptyGroups();
}

// The event runs before the base class removes the region, so its script still finds it in the
// world. The early return keeps a repeated call from firing it again.
bool gcRegion::RemoveFromWorld()
{
    if (!IsAddedWorld()) {
        return false;
    }
    m_OnRegionUnloading.Apply();
    return gcRegionBase::RemoveFromWorld();
}

// Rows pair a name with a value, so their order is free: Entities leads here but is tenth in
// kRegionGroupSlots. The unnamed argument only selects the overload.
const cEnum* cGetEnum(gcRegion::gcGroups)
{
    static const cEnumTable s_table("Instances", {
        {"Entities", gcRegion::kEntities}, {"Static Instances", gcRegion::kStaticInstances},
        {"Fire Detectors", gcRegion::kFireDetectors}, {"Fire Volumes", gcRegion::kFireVolumes},
        {"Triggers", gcRegion::kTriggers}, {"Points", gcRegion::kPoints}, {"Paths", gcRegion::kPaths},
        {"Nav Meshes", gcRegion::kNavMeshes}, {"Static Lights", gcRegion::kStaticLights},
        {"Timers", gcRegion::kTimers}, {"Cinematics", gcRegion::kCinematics}, {"Skies", gcRegion::kSkies},
        {"Room Instances", gcRegion::kRoomInstances}, {"Room Environments", gcRegion::kRoomEnvironments},
    });
    return &s_table;
}
