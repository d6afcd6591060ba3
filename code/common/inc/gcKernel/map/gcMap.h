#pragma once

// gcMap: the level being played, a data object ("Map" in "Maps") that is itself the map's
// always-present base region. It owns the map's 47 object groups (in its pool, the game's
// "Map" pool), its seven events, the weather and decal systems, the engine world every region
// of the map joins, the lighting settings and the two region pools, and holds the map's state
// flags. At most one exists at a time (Get). Main thread only, except that the background
// loader builds and reads it while the main thread waits, and makes and reads regions in its
// slots' pools while the main thread runs frames that leave the slots alone
// (gcBackgroundLoader).
//
// Its run, update and drawing are gcMapRun.cpp, its region sets gcMapRegionSets.cpp, its
// two region slots and the streaming of regions into them gcMapRegions.cpp, its dynamically
// loaded objects gcMapObjects.cpp, its region state buffer gcMapRegionState.cpp and its
// replication gcMapReplication.cpp. Not here yet, for the changes that build them: streamed
// cinematics beyond their flags.

#include "gcKernel/kernel/gcObjectLoad.h"
#include "gcKernel/map/gcRegionBase.h"
#include "gcKernel/map/gcRegionSet.h"
#include "gcKernel/net/gcReplicationGroup.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcLightingConfig.h"

#include "eRuntime/world/eWorld.h"

#include "mAlgebra/mVec3.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cStaticMemPool.h"
#include "cFoundation/object/cBasePtr.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/system/cGUID.h"
#include "cFoundation/system/cTimeValue.h"

#include <cstdint>

class cEnum;
class cInStream;
class cOutStream;
class eDecalSystem;
class eWeatherSystem;
class gcLoadingScreen;
class gcRegion;
class gcRegionSetGroup;

class gcMap : public cReflected<gcMap, gcRegionBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcMap", .friendlyName = "Map", .id = 101,
        .dataDirectory = "Maps", .fileExtension = "map", .flags = 1};
    static constexpr unsigned int kVersion = 16; // of the stored block, written and newest read
    // read still: 15 has no manager entity, 14 no region set groups (its region set list
    // becomes the one group "Main"), 13 no "OnObjectLoaded" event, 12 an obsolete handle
    // after the lighting
    static constexpr unsigned int kOldestVersion = 12;
    static constexpr int kNumRegionSlots = 2;
    static constexpr int kMaxRegions = 400; // GUIDs the region list holds
    // Times the single-region path starts a region that fails before it drops the request.
    static constexpr int kMaxRegionLoadAttempts = 3;
    // The shared random sequence's seed at every map start (cRand), its counter from 0.
    static constexpr uint32_t kStartRandomSeed = 1;

    // The state flags; no other bit is ever set.
    enum gcFlags : uint32_t {
        kFlag_Running = 0x1,
        kFlag_Exiting = 0x2,
        kFlag_SingleRegionLoading = 0x4,
        kFlag_StreamedCinematicLoading = 0x8,
        kFlag_ForegroundRegionLoad = 0x10,
        kFlag_QueuedRegionForeground = 0x20,
        kFlag_Paused = 0x40,
        kFlag_InGameLobby = 0x80,
        kFlag_InitialLoad = 0x100,
        kFlag_StreamedCinematicSet = 0x200,
        kFlag_StreamedCinematicSetDirectly = 0x400,
        kFlag_LoadedStateReceived = 0x800,
        kFlag_StreamedCinematicActive = 0x1000,
        kFlag_StreamedCinematicStarted = 0x2000,
        kFlag_StreamedCinematicFullscreen = 0x4000,
        kFlag_FullscreenCinematicStarted = 0x8000,
        kFlag_SkipNextDraw = 0x10000,
        kFlag_ObjectLoading = 0x20000,
        kFlag_ObjectLoadOpen = 0x40000,
        kFlag_ObjectDeleteRequested = 0x80000,
        kFlag_ObjectDeleting = 0x100000,
        kFlag_FullscreenCinematicQueued = 0x200000,
    };

    // The object groups, by their index in the group list.
    enum gcGroups : int {
        kTextures, kMaterials, kMaterialSets, kSounds, kPaths, kMeshes, kGeomTemplates, kStaticInstances,
        kSprites, kVariables, kConstants, kEnumerations, kDialogs, kPoints, kTriggers, kEntityTemplates,
        kEntities, kStaticLights, kStateMachines, kSkins, kAnimations, kNavMeshes, kTimers, kSurfaces,
        kSurfaceSets, kTableTemplates, kFunctions, kStringTables, kFonts, kCinematics, kCustomAnimations,
        kLensFlares, kCameraEffects, kSkies, kRooms, kPortals, kRoomInstances, kRoomSets, kRoomEnvironments,
        kExternalCinematics, kCustomAttacks, kSurfacePropertyTables, kFireControllerTemplates,
        kFlammableMaterials, kFlameTemplates, kFireDetectors, kFireVolumes,
        kNumGroups
    };
    // The three lists of groups the editor shows ("Map Instances", "Game Resources", "Engine
    // Resources"); each entry's value is its group's index (cGetEnum below).
    enum gcInstances : int {};
    enum gcGameResources : int {};
    enum gcEngineResources : int {};

    // The events in the order the object holds them.
    enum gcEvents : int {
        kOnMapStarted, kOnMapEnded, kOnObjectLoaded, kOnPlayerAssigned, kOnPlayerJoining, kOnPlayerJoined,
        kOnPlayerLeft,
        kNumEvents
    };

    // The block: the region base's, then the initial region set, the region set groups, the
    // events in their stored order, lighting, weather, sun light, gravity, manager entity.
    // Versions 12 to 16 are read. The visit: the region base's, then the events, the
    // weather, the sun light, the decals, the region set groups and the manager entity.
    // Groups "General", "Events", "Regions" and, the class's, "Groups".
    static const cFields& Fields();
    // After a read: Reset(pool, false), in the map's pool.
    bool OnRead(unsigned int version);
    // After a read that fails (another version, a part that does not read): logged, and
    // every group emptied.
    void OnReadFailed();

    // The map in its pool with the given region preset; it becomes the map Get() answers,
    // registers the game's "Map Video" and "Map Audio" pools as its pool's companions and
    // builds its world, weather, decals and groups. An allocation that fails leaves its
    // pointer null.
    explicit gcMap(cBase* owner, gcConfig::gcMapRegionPreset preset = gcConfig::kWithoutRegions);
    // Unloads the regions, then deletes the groups, the weather and decal systems and the
    // world; Get() answers null.
    ~gcMap() override;
    // A map copies nothing of another map.
    gcMap& operator=(const gcMap&) { return *this; }

    static gcMap* Get() { return s_pMap; }

    unsigned int GetInstanceId() const { return m_nInstanceId; }
    gcConfig::gcMapRegionPreset GetPreset() const { return m_preset; }
    // The preset, stored as the user-data word of the map file's header.
    uint32_t GetUserData() const override { return static_cast<uint32_t>(m_preset); }
    // The preset the map file of that GUID stores in its header, held to the table; "Without
    // Regions" when the header cannot be read.
    static gcConfig::gcMapRegionPreset GetPreset(const cGUIDT<gcMap>& map);
    const mVec3* GetGravity() const { return &m_gravity; }
    void SetGravity(const mVec3& gravity) { m_gravity = gravity; }
    gcLightingConfig* GetLightingConfig() { return &m_lighting; }
    eWeatherSystem* GetWeatherSystem() const;
    eDecalSystem* GetDecalSystem() const;
    const cHandle& GetSunLight() const { return m_sunLight; } // eStaticSunLight
    const cHandle& GetManagerEntity() const { return m_managerEntity; } // gcEntity
    void SetManagerEntity(const cHandle& entity) { m_managerEntity = entity; }
    gcEvent& GetEvent(gcEvents event) { return m_events[event]; }
    // Null outside 0 to kNumGroups - 1.
    cGroup* GetGroup(int index) const { return index >= 0 && index < kNumGroups ? m_pGroups[index] : nullptr; }
    cGroup** GetGroups(int* count) override;
    cFactory** GetContainedFactories(int* count) override;
    cStaticMemPool& GetRegionPool(int slot) { return m_regionPools[slot & 1]; }

    bool IsRunning() const { return GetFlag(kFlag_Running); }
    bool IsExiting() const { return GetFlag(kFlag_Exiting); }
    bool IsPaused() const { return GetFlag(kFlag_Paused); }
    bool IsInGameLobby() const { return GetFlag(kFlag_InGameLobby); }
    // Input is frozen and skipping armed while this holds.
    bool IsFullscreenStreamedCinematicPlaying() const;
    bool IsFullscreenStreamedCinematicInProgress() const;
    bool HasFullscreenStreamedCinematicStarted() const;
    // True when any bit of mask is set.
    bool GetFlag(uint32_t mask) const { return (m_nFlags & mask) != 0; }
    void SetFlag(uint32_t mask, bool on) { m_nFlags = on ? (m_nFlags | mask) : (m_nFlags & ~mask); }
    uint32_t GetFlags() const { return m_nFlags; }
    // The map loop ends after this frame unless the map is paused.
    void SetExit() { SetFlag(kFlag_Exiting, true); }

    // While the loader runs a map job; with initialOnly, one of the game's "Initial Map".
    static bool IsMapLoading(bool initialOnly);
    // A map exists and is loaded, and no map job runs; with initialOnly, it is the game's
    // "Initial Map".
    static bool IsMapLoaded(bool initialOnly);
    // Loads the map behind the loading screen on the loader thread and takes it from the
    // loader; the map leaves its initial load and gets instanceId. Null for an invalid GUID
    // (the loader is not started) or a load that failed.
    static gcMap* LoadBackground(const cGUIDT<gcMap>& map, const cGUIDT<gcLoadingScreen>& screen,
                                 unsigned int instanceId);
    // On the loader thread: reads the map's file and marks what the map references; with
    // loadRegions, then the regions the game asked for (gcGame::SetNextMapToLoad), else the
    // region set it asked for, else the map's "Initial Region Set", each in its slot.
    bool Load(bool loadRegions);
    using cFactory::Load;

    // The region slots. A slot's region lives in the slot's pool from CreateRegion to
    // DeleteRegion; its objects carry the slot's reference bit (0x1000, 0x2000) on what they
    // reference in the map's groups.
    gcRegion* GetLoadedRegion(int slot) const;
    // 0 or 1; -1 for a region in no slot.
    int GetRegionSlot(const gcRegion* region) const;
    gcRegion* FindLoadedRegion(const cGUIDT<gcRegion>& guid) const;
    // The GUIDs of slots 0 and 1 (empty for an empty slot) into out[2].
    void GetLoadedRegions(cGUIDT<gcRegion>* out) const;
    // The GUIDs the slots will hold once the pending load is done, into out[2].
    void GetLoadingRegions(cGUIDT<gcRegion>* out) const;
    // A valid GUID: some slot holds it; an invalid one: some slot is empty.
    bool IsRegionLoaded(const cGUIDT<gcRegion>& guid) const;
    // The set exists and both its regions are loaded in that sense.
    bool IsRegionSetLoaded(unsigned int id) const;
    bool AreRegionsLoading() const { return m_nRegionsToLoad > 0; }
    // Called by a region as it is destroyed: the slot holding it forgets it.
    void OnRegionDeleted(const gcRegion* region);

    // Foreground operations: no events run, the loader is not used. A new region of guid in
    // slot's pool (the slot emptied first), sharing the map's world, with the slot's reference
    // mask, put in the slot when place; null (logged) when the pool has no room.
    gcRegion* CreateRegion(const cGUIDT<gcRegion>& guid, int slot, bool place);
    // The slot's region leaves the world (its state captured, "OnRegionUnloading" run) and
    // is destroyed with everything in the slot's pool; what it alone referenced in the map's
    // groups goes too.
    void DeleteRegion(int slot);
    void UnloadAllRegions();
    // The region of guid already in a slot, else a new one read from its file and marking its
    // references; null for an invalid GUID or a region that does not read.
    gcRegion* LoadRegion(const cGUIDT<gcRegion>& guid, int slot, bool place);
    // Every region unloaded, then region i of the set (or of pair) loaded into slot i; nothing
    // for a set that does not exist.
    void LoadRegionSet(int group, int set);
    void LoadRegionSet(const cGUIDT<gcRegion>* pair);

    // Requests a streamed load of the set's regions; false for a set that does not exist.
    // While another load is pending the request is queued (replacing a queued one) and
    // started once that load is done.
    bool LoadRegionsBackground(int group, int set, gcEvent* pre, gcEvent* post, bool foreground, bool reloadAll);
    // Requests a streamed load of the pair's regions (a pending load is waited for first):
    // the slots whose regions the pair does not name (all of them with reloadAll) are cleared
    // and the named regions the map knows and no slot holds are loaded into them, one in the
    // background over frames, two (or a foreground request) at once. pre runs before the old
    // regions go, post once the new ones are visible. False when nothing is to load.
    bool LoadRegionsBackground(const cGUIDT<gcRegion>* pair, gcEvent* pre, gcEvent* post, bool foreground,
                               bool reloadAll);
    // The per-frame steps of a pending load, in this order (gcMap::Update): one region in the
    // background, over frames; two regions, or a foreground request, in one call while the
    // region-load frame loop runs; then the queued request.
    void HandleSingleRegionLoading();
    void HandleMultiRegionLoading(bool force, bool runEvents);
    void HandleNextRegionLoad();
    // Runs the per-frame steps of the map's streamed loads until none is in progress.
    void WaitForBackgroundLoad();

    // The region sets, by group and index; null outside either list.
    int GetNumRegionSetGroups() const { return m_regionSetGroups.GetSize(); }
    gcRegionSetGroup* GetRegionSetGroup(int group) const;
    gcRegionSet* GetRegionSet(int group, int set) const;
    // Adds group, owned by the map.
    void AddRegionSetGroup(gcRegionSetGroup* group);
    // The first set, in group order, with id or both of whose GUIDs occur in pair; false
    // when none.
    bool FindRegionSet(unsigned int id, int* group, int* set) const;
    bool FindRegionSet(const cGUIDT<gcRegion>* pair, int* group, int* set) const;
    // Some set of some group names the region.
    bool HasRegion(const cGUIDT<gcRegion>& guid) const;
    // "<group>: <set>", or "???" for an unknown id; out holds 256 characters.
    void GetRegionSetName(unsigned int id, char* out) const;
    // Every distinct valid region GUID of the sets, group by group, set by set, region 0
    // before 1, at most max; returns the count.
    int FillRegionList(cGUIDT<gcRegion>* list, int max) const;
    // The region's place in that list, which selects its state slot and network bit; -1
    // for an invalid or unknown GUID.
    int GetRegionIndex(const cGUIDT<gcRegion>& guid) const;
    unsigned int GetInitialRegionSet() const { return m_initialRegionSet; }
    void SetInitialRegionSet(unsigned int id) { m_initialRegionSet.id = id; }
    // The sets changed: an "Initial Region Set" no set has any more becomes 0.
    void OnRegionSetChanged();

    // Dynamically loaded objects (gcMapObjects.cpp): batches of objects that scripts ask for
    // by type and GUID, loaded into the map on the loader thread for one of two object groups
    // whose reference bit each carries, and deleted again group by group. The waiting list
    // is a static of the class, so a list read from a save game outlives the map it came
    // from and loads with the next one.
    using cObjectLoad = gcObjectLoad;
    static constexpr int kMaxObjectsToLoad = gcObjectLoad::kMaxObjects;
    static constexpr int kNumObjectGroups = 2;
    static constexpr uint32_t kObjectGroupMask = 0x200; // group g's reference bit is this << g

    // Opens a background object load for entity, unless one is open.
    void LoadObjectBackgroundBegin(const cHandle& entity);
    // Appends {type, guid} for group (0 or 1) to the waiting list and logs it; ignored for an
    // invalid GUID, a null type, another group, and once the list holds kMaxObjectsToLoad.
    void LoadObjectBackgroundAdd(int group, const cType* type, const cGUID& guid);
    // Closes the open object load when nothing was added to it.
    void LoadObjectBackgroundEnd();
    // Requests that the objects of group (negative: both) be deleted for entity; a request
    // made while one is requested or running, or for a group past 1, is ignored with a
    // warning.
    void DeleteDynamicLoadedObjects(int group, const cHandle& entity);
    int GetObjectDeleteGroup() const { return s_nObjectDeleteGroup; }
    // The per-frame step: the delete phases first; then, unless regions or a streamed
    // cinematic load, the open batch goes to the loader, or the finished job is taken.
    void HandleObjectLoading();
    // The delete step: the first phase (true, in its frame only), then one frame later the
    // group's objects are freed.
    bool HandleObjectDelete();
    // Loads the waiting list at once, waiting for the loader.
    void HandleObjectLoadingForeground();
    // At map start: runs "OnObjectLoaded" for each object of a list loaded with the map, and
    // once more at the end; then empties the waiting list.
    void OnObjectsLoaded();
    // Entries are waiting, or the loader runs any job.
    static bool IsObjectLoading();
    bool IsDynamicallyLoadedObjectSetToLoad(const cGUID& guid) const;
    // Whether the map's dynamically loaded entity templates and the waiting list differ.
    bool DynamicallyLoadedObjectsSetToLoadDiffer() const;
    static int GetNumObjectsToLoad() { return s_nObjectsToLoad; }
    static const cObjectLoad* GetObjectsToLoad() { return s_objectsToLoad; }
    // The save-game lists: the map's dynamically loaded entity templates (count, then type id,
    // GUID and reference bits of each), and the load-notify entity with the waiting list in
    // the same form. A reader takes the list whole or, for a count outside 0 to
    // kMaxObjectsToLoad, an unknown type id, an invalid GUID, reference bits outside the two
    // groups' or a stream that runs out, logs and changes nothing (false). Reading the
    // waiting list opens a batch, so the next HandleObjectLoading loads it.
    void WriteDynamicallyLoadedObjects(cOutStream& stream) const;
    bool ReadDynamicallyLoadedObjects(cInStream& stream);
    void WriteDynamicallyLoadedObjectsToLoad(cOutStream& stream) const;
    bool ReadDynamicallyLoadedObjectsToLoad(cInStream& stream);
    // Loads count entries of list into the current map, each object once however often it
    // is listed: its localised texts first, then its file, each with the map pool's allocator
    // thread-safe; every entry's object gains its reference bits. False when a file could
    // not be read (its entry stays null) or there is no map. Loader thread, or inside the
    // map job.
    static bool LoadObjectList(int count, cObjectLoad* list);
    // The region state buffer (gcMapRegionState.cpp): the run-time state of each region of
    // the region list, captured as the region leaves the world and applied as it joins
    // again; the states are the bytes of the regions' save-game replication, packed one
    // after another from the buffer's start and found only through the offsets (one per
    // region of the list, -1 for none). A state's size runs to the next greater offset, or
    // to the used count for the last one.
    static constexpr int kRegionStateScratchSize = 32768; // bytes one capture may take

    // Every region state offset -1, none of the state buffer used.
    void ResetRegionStates();
    // The region's state into the buffer, in place of an earlier one (the states after it
    // move by the difference). True, storing nothing, while the region is out of the world,
    // on a pure network client or while the map does not run; false, every state kept, for
    // a region without index or a state that does not fit (the scratch buffer or the state
    // buffer, which is never filled to its last byte).
    bool CaptureRegionState(gcRegionBase* region);
    // Of the regions in slot 0 and slot 1.
    void CaptureRegionStates();
    // The region's captured state replicated into it as it joins the world; the state stays.
    // False when it has none (the region then starts from its stored data).
    bool ApplyRegionState(gcRegionBase* region);
    // Of the regions in slot 0 and slot 1.
    void ApplyRegionStates();
    // Bytes of the state of the region list's entry index; -1 for none.
    int GetRegionStateSize(int index) const;
    // Removes the region's state; the states after it move down.
    void ClearRegionState(const cGUIDT<gcRegion>& guid);
    // The states of the regions of set (negative: every set) of the region-set group; nothing
    // for a group out of range.
    void ClearRegionSetState(int group, int set);
    const cArray<int32_t>& GetRegionStateOffsets() const { return m_regionStateOffsets; }
    int32_t GetRegionStateUsed() const { return m_nRegionStateUsed; }
    int GetRegionStateBufferSize() const { return m_regionStateBuffer.GetSize(); }

    // Replication (gcMapReplication.cpp). The region base's records; then, for a save game
    // only, the region state buffer in a block without a change record (the used count, each
    // offset plus 1, the used bytes; a restore whose count or offsets do not describe a
    // packed buffer of the map's size and region list, or whose bytes are missing, is
    // refused whole with a log line, and the rest of the stream is left unread); then the
    // variables' values in the first change record. The streamed cinematics and the map's
    // network messages take part with their classes.
    void Replicate(gcReplicationVisitor* visitor) override;
    // The save game's form: the dynamically created entities (a restore first destroys those
    // of the running game), then Replicate.
    void MemCardReplicate(gcReplicationVisitor& visitor) override;
    // Forgets what the change records and the entities sent to connection, so that
    // everything is sent afresh.
    void ResetNetConnection(int connection);

    // The whole life of a running map: start, the map frame loop, the map's end.
    void Run();
    // One update of everything the game does; false when the map loop is to end.
    bool Update(cTimeValue dt);
    // One frame of the world and the interfaces, between the loop's PreFlip and Flip.
    void Draw();
    // The frame's dialogs decide whether the map is paused.
    void HandlePaused();
    // After each update: the cinematic skip check.
    void PostUpdate();
    // The interfaces' overlay: the viewports', the full screen's and the mouse cursor.
    static void DrawOverlay();
    // Map start: the shared random sequence's seed, gravity, the player slots, the world, the lobby wait, the
    // start events and the binding of the local controllers.
    void OnMapStarted();
    // The viewports take the map's world and the game's static camera effects, the world its
    // default environment; then the map's own objects, the weather and decals, and the
    // regions of slot 0 and 1. False when the map is in the world already.
    bool AddToWorld() override;
    // The weather and decals leave, the regions of slot 0 and 1 (their states captured),
    // then the map's own objects. False when the map is not in the world.
    bool RemoveFromWorld() override;

    // With full, the base reset first; then the region state buffer takes its configured
    // size and every region state is cleared.
    void Reset(cMemPool* pool, bool full) override;
    // Forgets the streamed cinematic set to load when it lies in pool, then the region base's
    // notice (to the map's objects and the regions'), then forgets the region-load events
    // that lie in pool, each with a warning.
    void OnMemPoolReset(const cMemPool* pool, unsigned int flags) override;

    // While set (and the first viewport's free camera is on), the map update steps the world
    // only on frames where its step inputs are held. Off at start; lasts for the process.
    static bool s_bPauseStepMode;

private:
    static constexpr uint32_t kMaxRegionSetGroups = 100; // entries the editor offers

    // The editor's records and their accessors.
    template <gcEvents E>
    static cPropertyDesc EventRecord(const char* name, const char* description);
    template <gcEvents E>
    cBase* GetEventObject() const { return const_cast<gcEvent*>(&m_events[E]); }
    cBase* GetWeatherObject() const;
    void SetRegionSetGroupAt(int index, gcRegionSetGroup* group);
    bool HasRegionSetGroups() const { return GetNumRegionSetGroups() > 0; }
    bool HasRegionPreset() const { return m_preset != gcConfig::kWithoutRegions; }

    // The stored forms that are not one member's: the regions are unloaded before the
    // initial region set is read; the events in their stored order, each from the version
    // that stores it; the lighting, with version 12's obsolete handle after it; the weather
    // through its own block.
    void WriteInitialRegionSet(cWriteBlock& block) const;
    bool ReadInitialRegionSet(cReadBlock& block);
    void WriteEvents(cWriteBlock& block) const;
    bool ReadEvents(cReadBlock& block);
    void WriteLighting(cWriteBlock& block) const;
    bool ReadLighting(cReadBlock& block);
    void WriteWeather(cWriteBlock& block) const;
    bool ReadWeather(cReadBlock& block);

    void CreatePools();
    // "Region 1" and "Region 2".
    void NameRegionPool(int slot);
    // A loaded region into its slot and the world, logged as visible.
    void ShowRegion(int slot, gcRegion* region);
    // Nothing pending: no regions to load, no slots to clear.
    void ClearPendingRegionLoad();
    // A load is done: nothing pending, and the loader's results, error and frame count are
    // taken.
    void EndRegionLoad();
    // The single-region path's last step: the loaded region (if any) shown in the first slot
    // to clear, the pending load cleared, the events run, the queued request started.
    void CompleteSingleRegionLoad(gcRegion* region);
    // The regions of the slots to clear leave the world.
    void RemoveRegionsToClear();
    // Each slot to clear that holds a region: its pool is announced as reset with the
    // region's mask, and the region is deleted.
    void DeleteRegionsToClear();
    // The pending or queued region-load events that lie in pool are forgotten, with warnings.
    void ForgetRegionEventsIn(const cMemPool* pool, unsigned int flags);
    // The world steps this frame: not paused, and in the pause-step mode only on a step input.
    bool ShouldStepWorld() const;
    void StepWorld();
    void TakeDown();
    // The entry of the region in the offsets; -1 for none.
    int GetRegionStateIndex(const gcRegionBase& region) const;
    // Puts the bytes in as the state of entry index; false, nothing changed, when they do
    // not fit.
    bool StoreRegionState(int index, const uint8_t* bytes, int count);
    void ReplicateRegionStates(gcReplicationVisitor& visitor);
    // Reads the block into the buffer only once all of it is known to be sound.
    bool ReadRegionStates(cInStream& stream);
    void ReplicateVariables(gcReplicationVisitor& visitor);
    // The reference bits a delete of s_nObjectDeleteGroup clears.
    static uint32_t ObjectDeleteMask();
    static void ClearObjectsToLoad();

    gcEvent m_events[kNumEvents]; // each owned by the map, with its name
    gcConfig::gcMapRegionPreset m_preset;
    uint32_t m_nFlags = kFlag_InitialLoad;
    unsigned int m_nInstanceId = 0;
    cGroup* m_pGroups[kNumGroups] = {};
    cHandle m_managerEntity; // gcEntity
    cBasePtrT<eWeatherSystem> m_pWeather {this};
    cHandle m_sunLight; // eStaticSunLight
    cBasePtrT<eDecalSystem> m_pDecals {this};
    eWorld m_world; // every region of the map shares it
    cArray<int32_t> m_regionStateOffsets; // per region of the map, into the buffer; -1 none
    cArray<uint8_t> m_regionStateBuffer;
    int32_t m_nRegionStateUsed = 0; // bytes
    gcReplicationGroup m_variablesRecord; // the first of the map's change records
    gcRegionSetId m_initialRegionSet; // "Initial Region Set"
    gcRegion* m_pLoadedRegions[kNumRegionSlots] = {}; // the contained factories; null: an empty slot
    cStaticMemPool m_regionPools[kNumRegionSlots];
    cBaseArrayT<gcRegionSetGroup> m_regionSetGroups {this};
    cBase* m_pStreamedCinematicToLoad = nullptr; // gcStreamedCinematicConfig; not owned
    cGUIDT<gcStreamedCinematicRecord> m_queuedStreamedCinematic;
    // The pending region load: the regions to load and, slot for slot, the slots they go to.
    int32_t m_nRegionsToLoad = 0; // 0: none pending
    cGUIDT<gcRegion> m_regionsToLoad[kNumRegionSlots];
    int32_t m_nSlotsToClear = 0; // at least m_nRegionsToLoad
    int32_t m_slotsToClear[kNumRegionSlots] = {-1, -1};
    gcEvent* m_pPreRegionLoad = nullptr; // not owned: the requesting action's "OnPreRegionLoad"
    gcEvent* m_pPostRegionLoad = nullptr; // "OnPostRegionLoad"
    int m_nRegionLoadFailures = 0; // of the pending single-region load
    // A region-set request that came while a load was pending; -1: none.
    int32_t m_nQueuedRegionSetGroup = -1;
    int32_t m_nQueuedRegionSet = -1;
    gcEvent* m_pQueuedPreRegionLoad = nullptr;
    gcEvent* m_pQueuedPostRegionLoad = nullptr;
    cHandle m_objectLoadEntity; // gcEntity
    cHandle m_objectDeleteEntity; // gcEntity
    gcLightingConfig m_lighting {this};
    mVec3 m_gravity {0.0f, 0.0f, -9.8f}; // metres per second squared

    static gcMap* s_pMap;
    static cObjectLoad s_objectsToLoad[kMaxObjectsToLoad];
    static int s_nObjectsToLoad;
    static int s_nObjectDeleteGroup;
};

const cEnum* cGetEnum(gcMap::gcInstances);
const cEnum* cGetEnum(gcMap::gcGameResources);
const cEnum* cGetEnum(gcMap::gcEngineResources);

extern template class cReflected<gcMap, gcRegionBase>;
