/*
 * Builds, loads, places in the world and tears down the current map, which s_pMap points to. The
 * constructor registers the map, prepares its pools and creates its groups; Load then reads the
 * object, follows its references and chooses the first regions. AddToWorld and RemoveFromWorld
 * place and withdraw the cameras' effects, weather, decals and loaded regions as far as each
 * applies. Fields ties the editor's properties to the layout of the file's block, and the Read
 * methods also accept older versions of it. The static load queries combine the background
 * loader's job with the current map.
 */
#include "gcKernel/entity/controller/gcEntityCustomAnimationGroup.h"
#include "gcKernel/map/gcMap.h"

#include "gcKernel/map/gcGameRunningMap.h"
#include "gcKernel/map/gcRegion.h"
#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/map/gcRoomInstance.h"
#include "gcKernel/map/gcStaticInstance.h"

#include "gcKernel/entity/gcEntity.h"
#include "gcKernel/entity/gcEntityGroup.h"
#include "gcKernel/entity/controller/gcEntityCustomAttackGroup.h"
#include "gcKernel/entity/gcEntityTemplateGroup.h"
#include "gcKernel/fire/gcFlameTemplateGroup.h"
#include "gcKernel/fire/gcFlammableMaterialGroup.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/kernel/gcPendingGroup.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/script/data/gcStringTableGroup.h"
#include "gcKernel/script/data/gcTableTemplateGroup.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcViewport.h"
#include "gcKernel/script/ref/gcDesiredFireDetector.h"
#include "gcKernel/script/ref/gcDesiredFireVolume.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"
#include "gcKernel/fire/gcFireContTemplateGroup.h"
#include "gcKernel/fire/gcFireDetectorGroup.h"
#include "gcKernel/fire/gcFireVolumeGroup.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/eSurfaceGroups.h"
#include "eRuntime/collision/eSurfacePropertyTable.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/effect/eCameraEffectGroup.h"
#include "eRuntime/effect/eDecalSystem.h"
#include "eRuntime/effect/eLensFlare.h"
#include "eRuntime/effect/eLensFlareGroup.h"
#include "eRuntime/effect/eWeatherSystem.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/geom/eGeomTemplateGroup.h"
#include "eRuntime/geom/eMesh.h"
#include "eRuntime/geom/eMeshGroup.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/model/eSkinGroup.h"
#include "eRuntime/nav/eNavMesh.h"
#include "eRuntime/nav/ePath.h"
#include "eRuntime/nav/ePoint.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eFont.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/light/eStaticLight.h"
#include "eRuntime/render/light/eStaticSunLight.h"
#include "eRuntime/render/material/eHandles.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eMaterialSet.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/sound/eSoundData.h"
#include "eRuntime/sound/eSoundDataGroup.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eSky.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/eWorld.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"

#include <cstdio>

template class cReflected<gcMap, gcRegionBase>;

bool gcMap::s_bPauseStepMode = false;
gcMap* gcMap::s_pMap = nullptr;

namespace {

// Indexed by gcEvents, and the constructor builds m_events in this same order. The file's order is
// a different one, kept in kStoredEvents.
constexpr const char* kEventNames[gcMap::kNumEvents] = {"OnMapStarted", "OnMapEnded", "OnObjectLoaded",
    "OnPlayerAssigned", "onPlayerJoining", "onPlayerJoined", "OnPlayerLeft"};

// The events in the order the file stores them, each with the first version that does.
struct cStoredEvent {
    gcMap::gcEvents event;
    unsigned int since;
};
// OnPlayerLeft comes before OnPlayerJoined here, the reverse of their order in m_events.
// Reordering the rows would load events of existing files into the wrong members. A version 13
// file holds six events, because OnObjectLoaded is stored only from 14 on.
constexpr cStoredEvent kStoredEvents[gcMap::kNumEvents] = {{gcMap::kOnMapStarted, 12}, {gcMap::kOnMapEnded, 12},
    {gcMap::kOnObjectLoaded, 14}, {gcMap::kOnPlayerAssigned, 12}, {gcMap::kOnPlayerJoining, 12},
    {gcMap::kOnPlayerLeft, 12}, {gcMap::kOnPlayerJoined, 12}};

// Version 15 is the first to store region set groups; older ones store the sets of the
// map's one group, "Main".
constexpr unsigned int kFirstVersionWithRegionSetGroups = 15;

// Reads the groups as an array from version 15 on. For version 14, say, it makes one group in the
// pool that holds the array and reads the file's sets into that group, so the rest of the map
// finds the same structure for either kind of file.
bool ReadRegionSetGroups(cBaseArrayT<gcRegionSetGroup>& groups, cReadBlock& block)
{
    if (block.GetVersion() >= kFirstVersionWithRegionSetGroups) {
        return groups.Read(block);
    }
    gcRegionSetGroup* const main = gcRegionSetGroup::New(cMemPool::GetPoolFromPtr(&groups), groups.GetOwner());
    if (main == nullptr) {
        cLogError_("gcMap: no memory for the region set group of an old map.");
        return false;
    }
    main->SetName("Main");
    // Clears the array first, so that the group made here is the only one after the read.
    groups.RemoveAll();
    groups.Add(main);
    return main->ReadRegionSets(block);
}

// Pairs the type of each group with the type of its elements. CreateAll gets this table together
// with m_pGroups, so the order of the rows matters and must agree with the group enumerators. A
// missing row would still compile, leaving an empty entry at the end.
constexpr gcPendingGroup::gcSlot kGroupSlots[gcMap::kNumGroups] = {
    {&eTextureGroup::Type, &eTexture::Type},
    {&eMaterialGroup::Type, &eMaterial::Type},
    {&eMaterialSetGroup::Type, &eMaterialSet::Type},
    {&eSoundDataGroup::Type, &eSoundData::Type},
    {&ePathGroup::Type, &ePath::Type},
    {&eMeshGroup::Type, &eMesh::Type},
    {&eGeomTemplateGroup::Type, &eGeomTemplate::Type},
    {&gcStaticInstanceGroup::Type, &gcStaticInstance::Type},
    {&eSpriteGroup::Type, &eSprite::Type},
    {&gcVariableGroup::Type, &gcVariable::Type},
    {&gcConstantGroup::Type, &gcConstant::Type},
    {&gcEnumerationGroup::Type, &gcEnumeration::Type},
    {&gcUIDialogGroup::Type, &gcUIDialog::Type},
    {&ePointGroup::Type, &ePoint::Type},
    {&gcTriggerGroup::Type, &gcTrigger::Type},
    {&gcEntityTemplateGroup::Type, &gcEntityTemplate::Type},
    {&gcEntityGroup::Type, &gcEntity::Type},
    {&eStaticLightGroup::Type, &eStaticLight::Type},
    {&gcStateMachineGroup::Type, &gcStateMachine::Type},
    {&eSkinGroup::Type, &eSkin::Type},
    {&eAnimationGroup::Type, &eAnimation::Type},
    {&eNavMeshGroup::Type, &eNavMesh::Type},
    {&gcTimerGroup::Type, &gcTimer::Type},
    {&eSurfaceGroup::Type, &eSurface::Type},
    {&eSurfaceSetGroup::Type, &eSurfaceSet::Type},
    {&gcTableTemplateGroup::Type, &gcTableTemplate::Type},
    {&gcFunctionGroup::Type, &gcFunction::Type},
    {&gcStringTableGroup::Type, &gcStringTable::Type},
    {&eFontGroup::Type, &eFont::Type},
    {&gcCinematicGroupRecord::Type, &gcCinematicRecord::Type},
    {&gcEntityCustomAnimationGroup::Type, &gcEntityCustomAnimation::Type},
    {&eLensFlareGroup::Type, &eLensFlare::Type},
    {&eCameraEffectGroup::Type, &eCameraEffect::Type},
    {&eSkyGroup::Type, &eSky::Type},
    {&eRoomGroup::Type, &eRoom::Type},
    {&ePortalGroup::Type, &ePortal::Type},
    {&gcRoomInstanceGroup::Type, &gcRoomInstance::Type},
    {&eRoomSetGroup::Type, &eRoomSet::Type},
    {&eRoomEnvironmentGroup::Type, &eRoomEnvironment::Type},
    {&gcExternalCinematicGroupRecord::Type, &gcExternalCinematicRecord::Type},
    {&gcEntityCustomAttackGroup::Type, &gcEntityCustomAttack::Type},
    {&eSurfacePropertyTableGroup::Type, &eSurfacePropertyTable::Type},
    {&gcFireContTemplateGroup::Type, &gcFireContTemplate::Type},
    {&gcFlammableMaterialGroup::Type, &gcFlammableMaterial::Type},
    {&gcFlameTemplateGroup::Type, &gcFlameTemplate::Type},
    {&gcFireDetectorGroup::Type, &gcFireDetector::Type},
    {&gcFireVolumeGroup::Type, &gcFireVolume::Type},
};

const gcConfig* Config()
{
    return gcConfig::Get();
}

} // namespace

// The shown records in the editor's order, then the rows of the visit in its order, each
// stored at its place in the block.
const cFields& gcMap::Fields()
{
    using M = gcMap;
    // The 30 matches the entries listed: 16 properties, 3 group starts and 11 storage rows. Sorted
    // by StoredAt, the block holds the initial region set, region set groups, events, lighting,
    // weather, sun light, gravity and, from version 16, the manager entity. Moving a StoredAt
    // number changes the file format. Events, weather and decals are marked NotStored as plain
    // fields; the first two are written by their stored forms instead.
    static const cFieldTable<30, 4> s_fields("General", gcRegionBase::Properties(), {
        cProperty(cPropertyDesc::Accessors<nullptr, &M::GetWeatherObject>(cPropertyKind_SubObject, "Weather",
            "Set up the weather for the map")
            .Accepts(eWeatherSystem::Type())),
        cProperty(cPropertyDesc::Field<&M::m_sunLight>(gcPropertyKind_Handle, "Sun Light",
            "Select sunlight for use by lens flare")
            .Accepts(eStaticSunLight::Type())),
        cProperty(cPropertyDesc::Field<&M::m_gravity>(cPropertyKind_Vec3, "World Gravity", "World gravity for map")
            .Range(-100.0, 100.0, 2)),
        cProperty(cPropertyDesc::Field<&M::m_managerEntity>(gcPropertyKind_EntityHandle, "Manager Entity",
            "<Map> assigned entity")
            .Accepts(gcEntity::Type())),
        cGroupStart("Events"),
        cProperty(EventRecord<kOnMapStarted>("OnMapStarted", "Applied when this map is started")),
        cProperty(EventRecord<kOnMapEnded>("OnMapEnded", "Applied when this map ends")),
        cProperty(EventRecord<kOnObjectLoaded>("OnObjectLoaded",
            "Applied for each dynamically-loaded object loaded during map load")),
        cProperty(EventRecord<kOnPlayerJoining>("OnPlayerJoining",
            "Applied ( only on server ) just before a player is assigned. Initiator = Player, Param1 = PlayerId")),
        cProperty(EventRecord<kOnPlayerJoined>("OnPlayerJoined",
            "Applied ( only on server ) just before a player is assigned. Initiator = Player, Param1 = PlayerId")),
        cProperty(EventRecord<kOnPlayerLeft>("OnPlayerLeft",
            "Applied ( only on server ) just after a player quits. Initiator = Player Entity, Param1 = PlayerId")),
        cProperty(EventRecord<kOnPlayerAssigned>("OnPlayerAssigned",
            "Applied when a player is bound to a controller port. Initiator = Player, Param1 = PlayerId, Param2 = "
            "ControllerId")),
        cGroupStart("Regions"),
        cProperty(cPropertyDesc::Field<&M::m_initialRegionSet>(gcPropertyKind_RegionSetId, "Initial Region Set",
            nullptr)
            .ApplicableIf<&M::HasRegionSetGroups>()),
        cProperty(cPropertyDesc::ListAccessors<&M::SetRegionSetGroupAt, &M::GetRegionSetGroup,
            &M::GetNumRegionSetGroups>(
            cPropertyKind_SubObject, "Region Set Groups", "Region neighbor configuration", kMaxRegionSetGroups)
            .Accepts(gcRegionSetGroup::Type())
            .ApplicableIf<&M::HasRegionPreset>()
            .OnChanged<&M::OnRegionSetChanged>()),
        cGroupStart("Groups"),
        cProperty(cPropertyDesc::Accessors<nullptr, &M::GetGroup>(cPropertyKind_SubObject, "Map Instances",
            "Map specific instances.")
            .Enum(cGetEnum(gcInstances()))
            .Accepts(cGroup::Type())),
        cProperty(cPropertyDesc::Accessors<nullptr, &M::GetGroup>(cPropertyKind_SubObject, "Game Resources",
            "Shared game-level resources.")
            .Enum(cGetEnum(gcGameResources()))
            .Accepts(cGroup::Type())),
        cProperty(cPropertyDesc::Accessors<nullptr, &M::GetGroup>(cPropertyKind_SubObject, "Engine Resources",
            "Shared engine-level resources.")
            .Enum(cGetEnum(gcEngineResources()))
            .Accepts(cGroup::Type())),
        cStoredForm<&M::WriteInitialRegionSet, &M::ReadInitialRegionSet>().StoredAt(0),
        cStoredForm<&M::WriteEvents, &M::ReadEvents>().StoredAt(2),
        cStoredForm<&M::WriteLighting, &M::ReadLighting>().StoredAt(3),
        cStoredForm<&M::WriteWeather, &M::ReadWeather>().StoredAt(4),
        cField<&M::m_gravity>().StoredAt(6),
        cField<&M::m_events>().NotStored(),
        cField<&M::m_pWeather>().NotStored(),
        cField<&M::m_sunLight>().StoredAt(5),
        cField<&M::m_pDecals>().NotStored(),
        cField<&M::m_regionSetGroups>().ReadBy<&ReadRegionSetGroups>().StoredAt(1),
        cField<&M::m_managerEntity>().Since(16).StoredAt(7),
    });
    return s_fields;
}

// The event is a template parameter because the accessor is itself a template argument and must be
// known at compile time. The setter is nullptr, so the property hands out the map's event but
// offers no way to replace it.
template <gcMap::gcEvents E>
cPropertyDesc gcMap::EventRecord(const char* name, const char* description)
{
    return cPropertyDesc::Accessors<nullptr, &gcMap::GetEventObject<E>>(gcPropertyKind_Event, name, description)
        .Accepts(gcEvent::Type());
}

// Gives the same object as GetWeatherSystem, typed as cBase for the "Weather" property in Fields.
cBase* gcMap::GetWeatherObject() const
{
    return m_pWeather;
}

eWeatherSystem* gcMap::GetWeatherSystem() const
{
    return m_pWeather;
}

eDecalSystem* gcMap::GetDecalSystem() const
{
    return m_pDecals;
}

// Replaces an existing entry only. An index below 0 or at the array's size or beyond is ignored,
// so the list never grows here.
void gcMap::SetRegionSetGroupAt(int index, gcRegionSetGroup* group)
{
    if (index >= 0 && index < m_regionSetGroups.GetSize()) {
        m_regionSetGroups.Set(index, group);
    }
}

gcMap::gcMap(cBase* owner, gcConfig::gcMapRegionPreset preset)
    : cReflected(owner)
    , m_events {gcEvent(this, kEventNames[kOnMapStarted]), gcEvent(this, kEventNames[kOnMapEnded]),
          gcEvent(this, kEventNames[kOnObjectLoaded]), gcEvent(this, kEventNames[kOnPlayerAssigned]),
          gcEvent(this, kEventNames[kOnPlayerJoining]), gcEvent(this, kEventNames[kOnPlayerJoined]),
          gcEvent(this, kEventNames[kOnPlayerLeft])}
    , m_preset(gcConfig::PresetFromWord(static_cast<uint32_t>(preset)))
{
    // Set before the pools and groups exist, so whoever follows s_pMap during the rest of the
    // constructor meets a map that is only partly built.
    s_pMap = this;
    gcRunningMap::Set(&gcGameRunningMap::Get());
    // Runs before the weather, decals and groups are made, so the map's pool already has its video
    // and audio companions when they are created.
    CreatePools();
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    SetWorld(&m_world);
    m_pWeather = eWeatherSystem::New(pool, this);
    m_pDecals = eDecalSystem::New(pool, this);
    gcPendingGroup::CreateAll(this, kGroupSlots, m_pGroups);
}

// Regions are unloaded first, while the map's groups, weather, decals and world are still there.
// The pools and global pointers are released last, each only if it still belongs to this map.
gcMap::~gcMap()
{
    UnloadAllRegions();
    DeleteGroups();
    m_pWeather = nullptr;
    m_pDecals = nullptr;
    SetWorld(nullptr);
    // A pool may have been given another factory in the meantime; its settings are then left
    // alone.
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this); pool != nullptr && pool->GetFactory() == this) {
        pool->SetFactory(nullptr);
        pool->SetValue(eVideo::GetVideoPoolId(), nullptr); // the companions go with the map
        pool->SetValue(eLumoSoundMgr::GetAudioPoolId(), nullptr);
    }
    if (gcGame* const game = gcGame::Get()) {
        for (cMemPool* companion : {static_cast<cMemPool*>(game->GetMapVideoPool()),
                 static_cast<cMemPool*>(game->GetMapAudioPool())}) {
            // The game's companion pools outlive a map. If a newer map has already claimed them in
            // CreatePools, clearing the factory would cut off that map.
            if (companion->GetFactory() == this) {
                companion->SetFactory(nullptr);
            }
        }
    }
    // The constructor of a newer map overwrites s_pMap. Deleting the older one afterwards must
    // then leave both the pointer and the gcRunningMap registration in place.
    if (s_pMap == this) {
        s_pMap = nullptr;
        gcRunningMap::Set(nullptr);
    }
}

// The game's "Map Video" and "Map Audio" pools are the companions of the map's pool and hold
// what the map spawns; the region pools hold memory only for a map that streams regions.
void gcMap::CreatePools()
{
    if (gcGame* const game = gcGame::Get()) {
        // A map that was not allocated from a pool has nothing to attach the companions to, but
        // still becomes the factory of the game's two pools below.
        if (cMemPool* const pool = cMemPool::GetPoolFromPtr(this)) {
            game->SetMapCompanions(*pool);
        }
        game->GetMapVideoPool()->SetFactory(this);
        game->GetMapAudioPool()->SetFactory(this);
    }
    for (int slot = 0; slot < kNumRegionSlots; ++slot) {
        NameRegionPool(slot);
        cMemAllocator& allocator = *m_regionPools[slot].GetAllocator();
        // The amount of memory comes from the configuration, so without one the allocators are
        // disabled even for the preset with regions.
        if (m_preset == gcConfig::kWithRegions && Config() != nullptr) {
            allocator.AllocPoolMemory(Config()->GetRegion(), nullptr);
        } else {
            allocator.Enable(false);
        }
    }
}

cGroup** gcMap::GetGroups(int* count)
{
    *count = kNumGroups;
    return m_pGroups;
}

// The count is the fixed number of slots, not the number of loaded regions, so entries can be
// null.
cFactory** gcMap::GetContainedFactories(int* count)
{
    *count = kNumRegionSlots;
    return reinterpret_cast<cFactory**>(m_pLoadedRegions);
}

// Finds the preset from the file's information alone, without loading the map, so it can be known
// before the constructor needs it. A file whose information cannot be had counts as a map without
// regions.
gcConfig::gcMapRegionPreset gcMap::GetPreset(const cGUIDT<gcMap>& map)
{
    cStr path;
    cObject::BuildFilename(Type(), map, false, false, &path);
    cFileInfo info;
    if (!cObject::GetFileInfo(path.Get(), &info)) {
        return gcConfig::kWithoutRegions;
    }
    return gcConfig::PresetFromWord(info.userData);
}

// Comparing with the whole mask demands both flags, where a test for non-zero would pass on either
// one. Active without fullscreen gives false; a queued fullscreen cinematic gives true on its own.
bool gcMap::IsFullscreenStreamedCinematicPlaying() const
{
    return (m_nFlags & (kFlag_StreamedCinematicActive | kFlag_StreamedCinematicFullscreen))
            == (kFlag_StreamedCinematicActive | kFlag_StreamedCinematicFullscreen)
        || GetFlag(kFlag_FullscreenCinematicQueued);
}

// Looks at the started flag where IsFullscreenStreamedCinematicPlaying looks at the active one,
// and takes no account of a queued cinematic.
bool gcMap::IsFullscreenStreamedCinematicInProgress() const
{
    constexpr uint32_t both = kFlag_StreamedCinematicStarted | kFlag_StreamedCinematicFullscreen;
    return (m_nFlags & both) == both;
}

// Tests kFlag_FullscreenCinematicStarted, a different flag from the kFlag_StreamedCinematicStarted
// used just above.
bool gcMap::HasFullscreenStreamedCinematicStarted() const
{
    constexpr uint32_t both = kFlag_StreamedCinematicFullscreen | kFlag_FullscreenCinematicStarted;
    return (m_nFlags & both) == both;
}

// True while the background loader runs with a valid map job. With initialOnly the job must also
// be the game's initial map, so without a game the answer is false.
bool gcMap::IsMapLoading(bool initialOnly)
{
    const gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    if (!loader.IsRunning() || !loader.GetMapJob().IsValid()) {
        return false;
    }
    const gcGame* const game = gcGame::Get();
    return !initialOnly || (game != nullptr && loader.GetMapJob() == game->GetInitialMap());
}

// Not the opposite of IsMapLoading: with no map and no job both are false.
bool gcMap::IsMapLoaded(bool initialOnly)
{
    // A pending map job wins over the current map. While map B is being loaded, the answer is
    // false even if map A is still in place and complete.
    if (gcBackgroundLoader::Get().IsRunning() && gcBackgroundLoader::Get().GetMapJob().IsValid()) {
        return false;
    }
    const gcMap* const map = Get();
    if (map == nullptr || !map->IsLoaded()) {
        return false;
    }
    const gcGame* const game = gcGame::Get();
    return !initialOnly || (game != nullptr && map->GetGUID() == game->GetInitialMap());
}

// Collects the result as soon as LoadMap returns and gives null for an invalid id or when the
// loader has no map to hand over.
gcMap* gcMap::LoadBackground(const cGUIDT<gcMap>& map, const cGUIDT<gcLoadingScreen>& screen,
                             unsigned int instanceId)
{
    if (!map.IsValid()) {
        return nullptr;
    }
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.LoadMap(map, screen);
    gcMap* const loaded = loader.GetLoadedMap();
    // Takes the map out of the loader, which no longer offers it once the caller has the pointer.
    loader.ClearLoadedMap();
    loader.SetFrameCounter(0);
    if (loaded != nullptr) {
        loaded->SetFlag(kFlag_InitialLoad, false);
        loaded->m_nInstanceId = instanceId;
    }
    return loaded;
}

// Fails only when the object itself does not load. The choice of regions after that has no
// influence on the result.
bool gcMap::Load(bool loadRegions)
{
    if (!cObject::Load()) {
        return false;
    }
    VisitReferences(GetReferenceMask(), nullptr, nullptr, nullptr, 1);
    // The count is read only after the references have been visited.
    if (s_nObjectsToLoad > 0) {
        LoadObjectList(s_nObjectsToLoad, s_objectsToLoad);
    }
    if (!loadRegions) {
        return true;
    }
    // Regions asked for through gcGame come first, then a region set asked for there, and last the
    // map's own initial set. Only one of the three is loaded.
    int group = -1;
    int set = -1;
    // One valid id is enough to take this branch; the other slot is passed on as it is.
    if (gcGame::GetInitialRegion(0).IsValid() || gcGame::GetInitialRegion(1).IsValid()) {
        const cGUIDT<gcRegion> regions[kNumRegionSlots] = {gcGame::GetInitialRegion(0), gcGame::GetInitialRegion(1)};
        LoadRegionSet(regions);
        // The request is dropped once used, so it does not apply again to the next map.
        gcGame::ClearInitialRegions();
    } else if (gcGame::GetInitialRegionSetGroup() >= 0 && gcGame::GetInitialRegionSetIndex() >= 0) {
        LoadRegionSet(gcGame::GetInitialRegionSetGroup(), gcGame::GetInitialRegionSetIndex());
        gcGame::ClearInitialRegionSet();
    } else if (m_initialRegionSet != 0 && FindRegionSet(m_initialRegionSet, &group, &set)) {
        // An initial set of 0 means none. An id that FindRegionSet does not find loads no region
        // either.
        LoadRegionSet(group, set);
    }
    return true;
}

// Moves the viewports' cameras into this map's world first, then sets the default environment,
// then adds the map's contents. Weather, decals and regions follow only if the base class
// succeeded.
bool gcMap::AddToWorld()
{
    const gcGame* const game = gcGame::Get();
    for (int i = 0; i < gcViewport::kNumViewports; ++i) {
        gcViewport* const viewport = gcViewport::Get(i);
        if (viewport == nullptr) {
            continue;
        }
        eCamera& camera = viewport->GetCamera().GetEngineCamera();
        camera.AddToWorld(&m_world, nullptr);
        const int effects = game != nullptr ? game->GetStaticEffects().GetSize() : 0;
        // Writes every slot, so effects from an earlier map do not linger. With two static
        // effects, slots 0 and 1 take them and later slots get an empty handle; effects beyond the
        // last slot are not used.
        for (int e = 0; e < eCameraEffectMgr::kNumAdditionalEffects; ++e) {
            const cHandle effect = e < effects ? game->GetStaticEffects()[e] : cHandle();
            camera.GetCameraEffectMgr().SetAdditionalEffect(e, cHandleT<eCameraEffect>(effect));
        }
    }
    // Set before the base class adds the map's contents, so the world already has its environment
    // at that point.
    m_world.SetDefaultEnvironment(GetDefaultEnvironment());
    if (!gcRegionBase::AddToWorld()) {
        return false;
    }
    if (m_pWeather != nullptr) {
        m_pWeather->AddToWorld(&m_world);
    }
    if (m_pDecals != nullptr) {
        m_pDecals->AddToWorld(&m_world);
    }
    for (gcRegion* const region : m_pLoadedRegions) {
        if (region != nullptr) {
            region->AddToWorld();
        }
    }
    return true;
}

// Returns false without touching anything when the map is not in the world, so a second call is
// harmless.
bool gcMap::RemoveFromWorld()
{
    if (!IsAddedWorld()) {
        return false;
    }
    if (m_pWeather != nullptr) {
        m_pWeather->RemoveFromWorld();
    }
    if (m_pDecals != nullptr) {
        m_pDecals->RemoveFromWorld();
    }
    // Dynamic entities are destroyed while the regions and the map's own contents are still in the
    // world.
    gcEntity::DestroyAllDynamic();
    for (gcRegion* const region : m_pLoadedRegions) {
        if (region != nullptr) {
            region->RemoveFromWorld();
        }
    }
    return gcRegionBase::RemoveFromWorld();
}

void gcMap::WriteInitialRegionSet(cWriteBlock& block) const
{
    m_initialRegionSet.Write(block);
}

bool gcMap::ReadInitialRegionSet(cReadBlock& block)
{
    // This is the first field of the block, so regions loaded from the earlier data are gone
    // before the region set groups are read over.
    UnloadAllRegions();
    m_initialRegionSet.Read(block);
    return true;
}

// Writes all the events without a version test, because only the current layout is ever written.
void gcMap::WriteEvents(cWriteBlock& block) const
{
    for (const cStoredEvent& stored : kStoredEvents) {
        m_events[stored.event].Write(block.GetFile());
    }
}

bool gcMap::ReadEvents(cReadBlock& block)
{
    for (const cStoredEvent& stored : kStoredEvents) {
        gcEvent& event = m_events[stored.event];
        // An event newer than the file is skipped without reading a byte, which keeps the position
        // right for the next one. A version 12 file thus goes from OnMapEnded straight to
        // OnPlayerAssigned.
        if (block.GetVersion() >= stored.since && !event.Read(block.GetFile(), cMemPool::GetPoolFromPtr(&event))) {
            return false;
        }
    }
    return true;
}

void gcMap::WriteLighting(cWriteBlock& block) const
{
    m_lighting.Write(block.GetFile());
}

bool gcMap::ReadLighting(cReadBlock& block)
{
    if (!m_lighting.Read(block.GetFile(), cMemPool::GetPoolFromPtr(&m_lighting))) {
        return false;
    }
    // The oldest version has one more handle after the lighting. It is read only to move past it,
    // since the weather would otherwise be read from the wrong position; the value itself is
    // dropped.
    if (block.GetVersion() == kOldestVersion) {
        cHandle obsolete;
        return obsolete.ReadHeldBy(block, this);
    }
    return true;
}

void gcMap::WriteWeather(cWriteBlock& block) const
{
    m_pWeather->Write(block.GetFile());
}

// Without a weather object the read fails, since nothing would consume the stored weather that
// lies before the sun light.
bool gcMap::ReadWeather(cReadBlock& block)
{
    return m_pWeather != nullptr && m_pWeather->Read(block.GetFile(), cMemPool::GetPoolFromPtr(m_pWeather.Get()));
}

bool gcMap::OnRead(unsigned int /*version*/)
{
    // Passing false leaves out cBase::Reset, so only the region state is set up anew on the map
    // just read.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

void gcMap::OnReadFailed()
{
    cLogError_("gcMap: the map's block does not read.");
    EmptyGroups(); // nothing of a half-read file stays placed
}

// Sizes the region state to the map's present regions. OnRead calls it after each successful read,
// because the number of regions can differ from before.
void gcMap::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cBase::Reset(pool, true);
    }
    // Without a configuration the buffer is empty.
    const int bufferSize = Config() != nullptr ? Config()->GetRegionStateBufferSize() : 0;
    m_regionStateBuffer.SetSize(bufferSize, 0);
    cGUIDT<gcRegion> regions[kMaxRegions];
    // Only the count from FillRegionList is used, giving one offset for each listed region; the
    // list itself is discarded.
    m_regionStateOffsets.SetSize(FillRegionList(regions, kMaxRegions), -1);
    // Comes last, when both arrays have their new sizes.
    ResetRegionStates();
}

// Drops the map's pointer to a cinematic that the pool is about to delete, then passes the event
// on to the base class, the region events and the entities.
void gcMap::OnMemPoolReset(const cMemPool* pool, unsigned int flags)
{
    if (m_pStreamedCinematicToLoad != nullptr && cObject::WillBeDeleted(m_pStreamedCinematicToLoad, pool, flags)) {
        char name[256] = {};
        GetName(name);
        cLogWarn_("MemPool [%s] containing streamed cinematic to load for map [%s] is being deleted.",
                  pool != nullptr ? pool->GetName() : "???", name);
        m_pStreamedCinematicToLoad = nullptr;
        // The flags go together with the pointer; an active flag left behind would let
        // IsFullscreenStreamedCinematicPlaying report a cinematic that no longer exists.
        SetFlag(kFlag_StreamedCinematicSet | kFlag_StreamedCinematicSetDirectly | kFlag_StreamedCinematicActive,
                false);
    }
    gcRegionBase::OnMemPoolReset(pool, flags);
    ForgetRegionEventsIn(pool, flags);
    gcEntity::OnMemPoolResetAll(pool, flags);
}

// The unnamed parameter only selects the overload, as in cGetEnum(gcInstances()) in Fields. Each
// entry carries its own group index, so the display order is independent of the order in
// kGroupSlots.
const cEnum* cGetEnum(gcMap::gcInstances)
{
    static const cEnumTable s_table("Map Instances", {
        {"Entities", gcMap::kEntities}, {"Static Instances", gcMap::kStaticInstances},
        {"FireDetectors", gcMap::kFireDetectors}, {"FireVolumes", gcMap::kFireVolumes},
        {"Triggers", gcMap::kTriggers}, {"Points", gcMap::kPoints}, {"Paths", gcMap::kPaths},
        {"Nav Meshes", gcMap::kNavMeshes}, {"Static Lights", gcMap::kStaticLights}, {"Timers", gcMap::kTimers},
        {"Variables", gcMap::kVariables}, {"Cinematics", gcMap::kCinematics},
        {"Room Instances", gcMap::kRoomInstances},
    });
    return &s_table;
}

// The static table is built on the first call and lives until the program ends, so callers may
// keep the pointer.
const cEnum* cGetEnum(gcMap::gcGameResources)
{
    static const cEnumTable s_table("Game Resources", {
        {"Dialogs", gcMap::kDialogs}, {"Entity Templates", gcMap::kEntityTemplates},
        {"State Machines", gcMap::kStateMachines}, {"Functions", gcMap::kFunctions},
        {"String Tables", gcMap::kStringTables}, {"Constants", gcMap::kConstants},
        {"Enumerations", gcMap::kEnumerations}, {"Table Templates", gcMap::kTableTemplates},
        {"External Cinematics", gcMap::kExternalCinematics}, {"Custom Animations", gcMap::kCustomAnimations},
        {"Custom Attacks", gcMap::kCustomAttacks}, {"Fire Controller Templates", gcMap::kFireControllerTemplates},
        {"Flammable Materials", gcMap::kFlammableMaterials}, {"Flame Templates", gcMap::kFlameTemplates},
    });
    return &s_table;
}

// Rooms, portals and room sets have rows in kGroupSlots but no entry in this table or the two
// above, so the three group properties of Fields do not list them.
const cEnum* cGetEnum(gcMap::gcEngineResources)
{
    static const cEnumTable s_table("Engine Resources", {
        {"Geom Templates", gcMap::kGeomTemplates}, {"Textures", gcMap::kTextures},
        {"Materials", gcMap::kMaterials}, {"Material Sets", gcMap::kMaterialSets}, {"Surfaces", gcMap::kSurfaces},
        {"Surface Sets", gcMap::kSurfaceSets}, {"Surface Property Tables", gcMap::kSurfacePropertyTables},
        {"Skins", gcMap::kSkins}, {"Meshes", gcMap::kMeshes}, {"Animations", gcMap::kAnimations},
        {"Sounds", gcMap::kSounds}, {"Sprites", gcMap::kSprites}, {"Fonts", gcMap::kFonts},
        {"Lens Flares", gcMap::kLensFlares}, {"CameraEffects", gcMap::kCameraEffects}, {"Skies", gcMap::kSkies},
        {"RoomEnvironments", gcMap::kRoomEnvironments},
    });
    return &s_table;
}
