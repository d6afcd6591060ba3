/*
 * Owns the game object and the memory it lives in. Create sizes the "Game" pool from the
 * configuration, starts the fire, particle and sound managers and builds the singleton there; its
 * constructor then links the companion pools and fills the resource groups. Maps and loading
 * screens are made on demand, each in pools that are emptied just before, so a new one always
 * replaces the old. The cinematic buffers lie over the loading pools' memory, and a reset hands
 * that memory back to loading. One field table describes the object both to the editor and to the
 * stored block, where events are versioned one by one.
 */
#include "gcKernel/kernel/gcGame.h"

#include "gcKernel/entity/controller/gcEntityCustomAnimationGroup.h"
#include "gcKernel/entity/controller/gcEntityCustomAttackGroup.h"
#include "gcKernel/entity/gcEntityTemplateGroup.h"
#include "gcKernel/fire/gcFireContTemplateGroup.h"
#include "gcKernel/fire/gcFireMgr.h"
#include "gcKernel/fire/gcFlameTemplateGroup.h"
#include "gcKernel/fire/gcFlammableMaterialGroup.h"
#include "gcKernel/kernel/eAchievementSystem.h"
#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/kernel/gcGameRunningGame.h"
#include "gcKernel/kernel/gcPendingGroup.h"
#include "gcKernel/map/gcGamePlayerWorld.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/net/gcPlayer.h"
#include "gcKernel/script/data/gcStringTableGroup.h"
#include "gcKernel/script/data/gcTableTemplateGroup.h"
#include "gcKernel/script/gcConstant.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationGroup.h"
#include "gcKernel/script/gcExternalVariable.h"
#include "cFoundation/object/cFieldTable.h"
#include "gcKernel/script/gcFunction.h"
#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcStateMachine.h"
#include "gcKernel/script/gcStateMessages.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/script/ref/gcDesiredUIDialog.h"
#include "gcKernel/settings/gcConfig.h"
#include "gcKernel/settings/gcConfiguration.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIControl.h"
#include "gcKernel/ui/gcUIDialog.h"

#include "eRuntime/anim/eAnimation.h"
#include "eRuntime/collision/eSurface.h"
#include "eRuntime/collision/eSurfaceGroups.h"
#include "eRuntime/collision/eSurfacePropertyTable.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/effect/eCameraEffectGroup.h"
#include "eRuntime/effect/eLensFlare.h"
#include "eRuntime/effect/eLensFlareGroup.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/geom/eGeomTemplateGroup.h"
#include "eRuntime/geom/eMesh.h"
#include "eRuntime/geom/eMeshGroup.h"
#include "eRuntime/model/eSkin.h"
#include "eRuntime/model/eSkinGroup.h"
#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/render/eFont.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/render/eSprite.h"
#include "eRuntime/render/material/eHandles.h"
#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eMaterialSet.h"
#include "eRuntime/render/material/eTexture.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/sound/eSoundData.h"
#include "eRuntime/sound/eSoundDataGroup.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"

#include <cstdio>
#include <utility>

template class cReflected<gcGame, cFactory>;

// Set by the constructor and cleared by the destructor of the same object. DeleteGame deletes
// through it, so it must be null whenever no game exists.
gcGame* gcGame::s_pGame = nullptr;
// Static, so a requested choice outlives the game object that Reload deletes. SetNextMapToLoad
// fills both entries from its regions, while SetNextMapToLoadRegionSetIndex clears them and names
// a region set by the two indices below.
cGUIDT<gcRegion> gcGame::s_initialRegionsToLoad[2];
// Both indices stay -1 until SetNextMapToLoadRegionSetIndex stores a region set's group and its
// index there.
int gcGame::s_nInitialRegionSetGroup = -1;
int gcGame::s_nInitialRegionSetIndex = -1;

namespace {

// Indexed by gcEvents value: MakeEvents, EventRecord and GetEventName look a name up by its
// position, so this order must be the enum's. A missing name would compile and leave a null at the
// end.
constexpr const char* kEventNames[gcGame::kNumEvents] = {"OnGameStarted", "OnMapStarted", "OnMapEnded",
    "OnUIFocusedChanged", "OnUIConfirm", "OnUIBack", "OnControllerChanged", "OnControllerBatteryLow",
    "OnPlayerAssigned", "OnGameCanSave", "OnGameSaved", "OnGameRestored", "OnProfileReset", "OnConsoleUserChanged",
    "OnConsoleUI", "OnStreamedCinematicCanPlay", "OnStreamedCinematicPlayed", "OnStreamedCinematicStarted",
    "OnStreamedCinematicEnding", "OnStreamedCinematicEnded", "OnStreamedCinematicChained", "OnCinematicStarted",
    "OnCinematicEnding", "OnCinematicEnded", "OnCinematicChained", "OnCinematicVOStarted", "OnCinematicVOEnded",
    "OnInGameLobbyStarted", "OnConnectionError", "OnLobbyNotification", "OnNetworkError",
    "OnNetworkConnectionEstablished", "OnPlayerJoining", "OnPlayerJoined", "OnPlayerLeft"};

// The events in the order the file stores them, each with the first version that does.
struct cStoredEvent {
    gcGame::gcEvents event;
    // A block with a lower version holds nothing for this event, so ReadEvents must pass over it
    // without touching the file.
    unsigned int since;
};
// The order is the file's and not the enum's: kOnPlayerLeft comes before kOnPlayerJoined here, but
// after it in kEventNames. WriteEvents puts no index beside an event, so moving a row changes
// which event an existing block's data lands in.
constexpr cStoredEvent kStoredEvents[gcGame::kNumEvents] = {{gcGame::kOnGameStarted, 30},
    {gcGame::kOnMapStarted, 30}, {gcGame::kOnMapEnded, 30}, {gcGame::kOnUIFocusedChanged, 30},
    {gcGame::kOnUIConfirm, 30}, {gcGame::kOnUIBack, 30}, {gcGame::kOnControllerChanged, 30},
    {gcGame::kOnControllerBatteryLow, 32}, {gcGame::kOnPlayerAssigned, 30}, {gcGame::kOnGameCanSave, 30},
    {gcGame::kOnGameSaved, 30}, {gcGame::kOnGameRestored, 30}, {gcGame::kOnProfileReset, 30},
    {gcGame::kOnConsoleUserChanged, 33}, {gcGame::kOnConsoleUI, 33}, {gcGame::kOnStreamedCinematicCanPlay, 30},
    {gcGame::kOnStreamedCinematicPlayed, 30}, {gcGame::kOnStreamedCinematicStarted, 30},
    {gcGame::kOnStreamedCinematicEnding, 30}, {gcGame::kOnStreamedCinematicEnded, 30},
    {gcGame::kOnCinematicStarted, 30}, {gcGame::kOnCinematicEnding, 30}, {gcGame::kOnCinematicEnded, 30},
    {gcGame::kOnStreamedCinematicChained, 30}, {gcGame::kOnCinematicChained, 30},
    {gcGame::kOnCinematicVOStarted, 30}, {gcGame::kOnCinematicVOEnded, 30}, {gcGame::kOnInGameLobbyStarted, 30},
    {gcGame::kOnConnectionError, 30}, {gcGame::kOnLobbyNotification, 30}, {gcGame::kOnNetworkError, 30},
    {gcGame::kOnNetworkConnectionEstablished, 34}, {gcGame::kOnPlayerJoining, 30}, {gcGame::kOnPlayerLeft, 30},
    {gcGame::kOnPlayerJoined, 30}};

// The pools that hold what the objects of pool spawn: video resources and sounds.
void SetCompanions(cMemPool& pool, cMemPool& video, cMemPool& audio)
{
    // Only addresses are handed over, so a companion must live as long as the entry that names it.
    // That is why the game's destructor sets both entries of the static "Game" pool back to null.
    pool.SetValue(eVideo::GetVideoPoolId(), &video);
    pool.SetValue(eLumoSoundMgr::GetAudioPoolId(), &audio);
}

// The pack expands to one gcEvent per index, in order, so index 2 becomes gcEvent(owner,
// "OnMapEnded"). It runs among the constructor's member initializers, when the owner is still
// under construction.
template <std::size_t... I>
std::array<gcEvent, gcGame::kNumEvents> MakeEvents(cBase* owner, std::index_sequence<I...>)
{
    return {gcEvent(owner, kEventNames[I])...};
}

// A row's position is its group's id: CreateGroups takes row i for m_pGroups[i], so the rows must
// follow the enum of groups. Each row pairs a group class with the class of what the group holds.
// The Type functions are named here and not called, which lets the table be a compile-time
// constant.
constexpr gcPendingGroup::gcSlot kGroupSlots[gcGame::kNumGroups] = {
    {&eTextureGroup::Type, &eTexture::Type},
    {&eMaterialGroup::Type, &eMaterial::Type},
    {&eSoundDataGroup::Type, &eSoundData::Type},
    {&eMaterialSetGroup::Type, &eMaterialSet::Type},
    {&eMeshGroup::Type, &eMesh::Type},
    {&gcFunctionGroup::Type, &gcFunction::Type},
    {&gcVariableGroup::Type, &gcVariable::Type},
    {&gcConstantGroup::Type, &gcConstant::Type},
    {&gcUIDialogGroup::Type, &gcUIDialog::Type},
    {&eSpriteGroup::Type, &eSprite::Type},
    {&gcEnumerationGroup::Type, &gcEnumeration::Type},
    {&gcStateMachineGroup::Type, &gcStateMachine::Type},
    {&gcStringTableGroup::Type, &gcStringTable::Type},
    {&eFontGroup::Type, &eFont::Type},
    {&gcExternalVariableGroup::Type, &gcExternalVariable::Type},
    {&eCameraEffectGroup::Type, &eCameraEffect::Type},
    {&gcTableTemplateGroup::Type, &gcTableTemplate::Type},
    {&gcExternalCinematicGroupRecord::Type, &gcExternalCinematicRecord::Type},
    {&eAnimationGroup::Type, &eAnimation::Type},
    {&gcEntityCustomAnimationGroup::Type, &gcEntityCustomAnimation::Type},
    {&eSurfaceGroup::Type, &eSurface::Type},
    {&eSurfaceSetGroup::Type, &eSurfaceSet::Type},
    {&eSkinGroup::Type, &eSkin::Type},
    {&eGeomTemplateGroup::Type, &eGeomTemplate::Type},
    {&gcEntityTemplateGroup::Type, &gcEntityTemplate::Type},
    {&eLensFlareGroup::Type, &eLensFlare::Type},
    {&gcEntityCustomAttackGroup::Type, &gcEntityCustomAttack::Type},
    {&eSurfacePropertyTableGroup::Type, &eSurfacePropertyTable::Type},
    {&gcFireContTemplateGroup::Type, &gcFireContTemplate::Type},
    {&gcFlammableMaterialGroup::Type, &gcFlammableMaterial::Type},
    {&gcFlameTemplateGroup::Type, &gcFlameTemplate::Type},
};

// The process's one "Game" pool; the game object and its groups live in it.
cStaticMemPool& GamePool()
{
    // Built on first use and kept for the rest of the process, so it outlives each game object. It
    // starts with size 0; Create gives it memory and DeleteGame takes that memory away again.
    static cStaticMemPool s_pool("Game", 0, 0);
    return s_pool;
}

// The events in their stored order, each from the first version that stores it; an event a
// block does not store keeps what it holds.
void WriteEvents(const std::array<gcEvent, gcGame::kNumEvents>& events, cWriteBlock& block)
{
    // There is no version test on this side: all 35 events are written. The block therefore has to
    // carry version 34 or higher for ReadEvents to take every one of them back.
    for (const cStoredEvent& stored : kStoredEvents) {
        events[stored.event].Write(block.GetFile());
    }
}

bool ReadEvents(std::array<gcEvent, gcGame::kNumEvents>& events, cReadBlock& block)
{
    for (const cStoredEvent& stored : kStoredEvents) {
        gcEvent& event = events[stored.event];
        // The version test comes first, so an event the block lacks is neither read nor counted as
        // a failure. A version 31 block yields 31 of the 35 events, because one starts at 32, two
        // at 33 and one at 34.
        if (block.GetVersion() >= stored.since && !event.Read(block.GetFile(), cMemPool::GetPoolFromPtr(&event))) {
            // The events read before the failing one keep their new contents; nothing is rolled
            // back.
            return false;
        }
    }
    return true;
}

// A budget of the game configuration; 0 without one.
unsigned int ConfigSize(uint32_t (gcConfig::*size)() const)
{
    // The getter arrives as a member function pointer, so the constructor can ask for each pool's
    // size in one expression and still run when no configuration is loaded.
    const gcConfig* const config = gcConfig::Get();
    return config != nullptr ? (config->*size)() : 0;
}

// An odd id, never 0.
unsigned int RandomInstanceId()
{
    // SetNextMapToLoad takes 0 as the request for a random id, so a drawn id must not be 0 itself.
    // Setting the lowest bit ensures that: 0 becomes 1 and 6 becomes 7, while 9 stays 9.
    return cIRand() | 1u;
}

// Returns the first match, so a duplicate reports the lower index. An empty list or an absent
// value gives -1.
template <class T>
int IndexOf(const cArray<T>& list, const T& value)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i] == value) {
            return i;
        }
    }
    return -1;
}

// The editor's choices of a GUID reference: the text of each GUID of list but skip; their
// count.
template <class T>
int WriteChoices(const cArray<T>& list, const T& skip, char** names)
{
    // The caller must supply a text buffer in names for each entry that is kept, which can be as
    // many as the list has. The buffers are filled without gaps: for A, B, C with skip B, names[0]
    // gets A, names[1] gets C and the result is 2.
    int count = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i] != skip) {
            list[i].GetText(names[count++]);
        }
    }
    return count;
}

} // namespace

// The configured pool sizes are read once, here, so a changed configuration takes effect only with
// a new game object. The three map pools start at 0 because their sizes depend on the map's
// preset, which CreateMap learns later.
gcGame::gcGame(cBase* owner)
    : cReflected(owner)
    , m_events(MakeEvents(this, std::make_index_sequence<kNumEvents>()))
    , m_gameVideoPool("Game Video", ConfigSize(&gcConfig::GetGameVideo), 2)
    , m_gameAudioPool("Game Audio", ConfigSize(&gcConfig::GetGameAudio) * gcConfig::kBytesPerAudioSecond, 0)
    , m_loadingPool("Loading/Cinematic", ConfigSize(&gcConfig::GetLoadingMain), 0)
    , m_loadingVideoPool("Loading/Cinematic Video", ConfigSize(&gcConfig::GetLoadingVideo), 2)
    , m_loadingAudioPool("Loading/Cinematic Audio",
          ConfigSize(&gcConfig::GetLoadingAudio) * gcConfig::kBytesPerAudioSecond, 0)
    , m_mapPool("Map", 0, 0)
    , m_cameraBinsPool("Camera Bins", kCameraBinsSize, 5)
    , m_mapAudioPool("Map Audio", 0, 0)
    , m_mapVideoPool("Map Video", 0, 2)
    , m_dynamicInstancesPool("Dynamic Instances", ConfigSize(&gcConfig::GetDynamicInstances), 4)
{
    // CurrentSystemMessages reads this pointer, so it is set before that function is registered as
    // the source of state messages.
    s_pGame = this;
    gcStateMessages::SetSource(&gcGame::CurrentSystemMessages);
    gcRunningGame::Set(&gcGameRunningGame::Get());
    gcOptionRules::Set(&eAchievementOptionRules::Get());
    gcGameSettings::SetCurrent(&m_settings);
    SetName("Game");
    SetGUID(kGUID);
    SetFactoryReloaded(false);
    // Pools come before groups: the groups are allocated in the pool that holds this object, and
    // by then that pool should name its factory and its video and audio companions.
    CreatePools();
    CreateGroups();
}

gcGame::~gcGame()
{
    // The map and the loading screen live in pools that are members of this object, so both must
    // be destroyed here, while those pools still exist. The groups go after them.
    DeleteMap();
    ResetLoadingCinematicPools();
    DeleteGroups();
    // The "Game" pool is static and would keep pointing at a dead factory and dead companion
    // pools. The test limits the cleanup to the game that is registered there, so the links of
    // another game stay untouched.
    if (GamePool().GetFactory() == this) {
        GamePool().SetFactory(nullptr);
        GamePool().SetValue(eVideo::GetVideoPoolId(), nullptr); // the companions go with the game
        GamePool().SetValue(eLumoSoundMgr::GetAudioPoolId(), nullptr);
    }
    // By the same rule, only the current game withdraws the global hooks; destroying any other
    // instance leaves them in place.
    if (s_pGame == this) {
        s_pGame = nullptr;
        gcStateMessages::SetSource(nullptr);
        gcRunningGame::Set(nullptr);
        gcOptionRules::Set(nullptr);
    }
}

cStaticMemPool& gcGame::GetGamePool()
{
    return GamePool();
}

void gcGame::SetMapCompanions(cMemPool& pool)
{
    // Objects that a pool spawns through these companions share the life of the map: CreateMap
    // frees the memory of both companions before it builds the next map.
    SetCompanions(pool, m_mapVideoPool, m_mapAudioPool);
}

// Each cinematic buffer's pools are given one half of the loading pools' memory; each pool
// that holds objects names its video and audio companions; the game is the factory of its
// own pool and of the pools that hold what it spawns.
void gcGame::CreatePools()
{
    GamePool().SetFactory(this);
    SetCompanions(GamePool(), m_gameVideoPool, m_gameAudioPool);
    SetCompanions(m_loadingPool, m_loadingVideoPool, m_loadingAudioPool);
    for (int i = 0; i < kNumCinematicBuffers; ++i) {
        SetCompanions(m_cinematicPools[i], m_cinematicVideoPools[i], m_cinematicAudioPools[i]);
    }
    // The three arrays list the same kinds in the same order, main, video and audio, so one index
    // picks the source pool, the target pools and the name format together. A change to one order
    // must be made in all three.
    cStaticMemPool* const loading[] = {&m_loadingPool, &m_loadingVideoPool, &m_loadingAudioPool};
    cStaticMemPool* const cinematic[] = {m_cinematicPools, m_cinematicVideoPools, m_cinematicAudioPools};
    const char* const formats[] = {"Cinematic[%i]", "CinematicVideo[%i]", "CinematicAudio[%i]"};
    for (int kind = 0; kind < 3; ++kind) {
        const cMemAllocator& whole = *loading[kind]->GetAllocator();
        char* const start = static_cast<char*>(whole.GetStart());
        for (int i = 0; i < kNumCinematicBuffers; ++i) {
            char name[cMemPool::kNameSize];
            std::snprintf(name, sizeof(name), formats[kind], i);
            cStaticMemPool& pool = cinematic[kind][i];
            pool.SetName(name);
            // Without memory behind the loading pool there is nothing to divide. The cinematic
            // pools then still get their names, but no memory.
            if (start != nullptr) {
                // The cinematic pools cover the very bytes of the loading pool, so the two sides
                // must not be in use at once. If both sizes are 1000, buffer 0 takes bytes 0 to
                // 499 and buffer 1 takes bytes 500 to 999. A third buffer would start beyond the
                // end.
                pool.GetAllocator()->AllocPoolMemory(whole.GetSize() / 2, start + i * (whole.GetAllocatedSize() / 2));
            }
        }
    }
    m_gameVideoPool.SetFactory(this);
    m_gameAudioPool.SetFactory(this);
    m_dynamicInstancesPool.SetFactory(this);
    // Sets the starting state, with the loading pools enabled and the cinematic pools disabled. It
    // has to follow the division above, which works on the allocators of both sides.
    ResetLoadingCinematicPools();
}

// Every slot gets a group: the class's own where it is built, else one that keeps the slot's
// record. The external variables' group always forces references.
void gcGame::CreateGroups()
{
    // The groups share the pool of the game object, so they have to be deleted before DeleteGame
    // frees that pool's memory. The destructor does this through DeleteGroups.
    cMemPool* const pool = cMemPool::GetPoolFromPtr(this);
    for (int i = 0; i < kNumGroups; ++i) {
        m_pGroups[i] = gcPendingGroup::Create(pool, this, kGroupSlots[i], i == kExternalVariables);
    }
}

cGroup** gcGame::GetGroups(int* count)
{
    *count = kNumGroups;
    // This is the game's own array and not a copy, so a caller who replaces an entry replaces the
    // game's group.
    return m_pGroups;
}

gcGame* gcGame::Create()
{
    // The old game has to go first, since the pool it lives in is about to be given new memory. It
    // goes even when the configuration then proves to be missing, so after a failed Create there
    // is no game at all.
    DeleteGame();
    const gcConfig* const config = gcConfig::Get();
    if (config == nullptr) {
        cLogError_("gcGame: no game configuration.");
        return nullptr;
    }
    cMemAllocator& allocator = *GamePool().GetAllocator();
    if (!allocator.AllocPoolMemory(config->GetGameMain(), nullptr)) {
        return nullptr;
    }
    g_FireMgr.Create(); // once for the process; later passes keep what it built
    gcPlayer::SetWorld(&gcGamePlayerWorld::Get());
    g_FireParticleSysMgr.Create(static_cast<int>(config->GetParticles()));
    g_LumoSoundMgr.Create(static_cast<int>(config->GetSoundMgr()));
    // The constructor stores the new object in s_pGame, and DeleteGame later deletes it from
    // there, so the caller must not delete the result. If this fails, the managers created above
    // stay as they are and null is returned.
    gcGame* const game = New(&GamePool(), nullptr);
    if (game == nullptr) {
        cLogError_("gcGame: no memory for the game object.");
    }
    return game;
}

void gcGame::Destroy()
{
    // Ends the sound manager alone; the game object remains until DeleteGame. Reload calls the two
    // in that order.
    g_LumoSoundMgr.Destroy();
}

void gcGame::DeleteGame()
{
    // Deleting null does nothing, so this may be called without a game, as Create does on its
    // first run. The destructor must finish before the next line frees the memory the object
    // stands in.
    delete s_pGame;
    GamePool().GetAllocator()->FreePoolMemory();
}

bool gcGame::Reload()
{
    Destroy();
    DeleteGame();
    // The configuration is read again between the deletion and Create, because Create and the
    // constructor take their pool sizes from it. Loading it any later would build the new game
    // with the old sizes.
    gcConfiguration::LoadPlatform();
    gcGame* const game = Create();
    // False covers two outcomes: no game was created, or one was created but did not load. In the
    // second case the new object stays in place as the current game.
    return game != nullptr && game->Load();
}

float gcGame::ApplyEvent(gcEvents event)
{
    // The value indexes the array directly, so it must be a real event below kNumEvents. The
    // result is the event's own answer; for kOnGameCanSave, 1.0f means that saving is allowed.
    return m_events[event].Apply();
}

const char* gcGame::GetEventName(int event)
{
    return event >= 0 && event < kNumEvents ? kEventNames[event] : "???";
}

void gcGame::SetNextMapToLoad(const cGUIDT<gcMap>& map, const cGUIDT<gcLoadingScreen>& screen,
                              const cGUIDT<gcRegion>* regions, unsigned int instanceId)
{
    // Logged before the assignments below, so CurrentInstanceId shows the id of the request that
    // is being replaced.
    cLogInfo_("Game:SetNextMapToLoad[NewInstanceId=%08x, CurrentInstanceId=%08x]", instanceId,
              m_nMapInstanceIdToLoad);
    m_mapToLoad = map;
    m_loadingScreenToLoad = screen;
    for (int i = 0; i < 2; ++i) {
        // A null regions pointer clears both entries, so regions from an earlier request do not
        // carry over to this map. A pointer that is not null must lead to two GUIDs.
        s_initialRegionsToLoad[i] = regions != nullptr ? regions[i] : cGUIDT<gcRegion>();
    }
    // A caller's own id is kept, so 5 stays 5, while 0 asks for a random one.
    m_nMapInstanceIdToLoad = instanceId != 0 ? instanceId : RandomInstanceId();
}

void gcGame::SetNextMapToLoadRegionSetIndex(const cGUIDT<gcMap>& map,
                                            const cGUIDT<gcLoadingScreen>& screen, int regionSetGroup,
                                            int regionSet)
{
    m_mapToLoad = map;
    m_loadingScreenToLoad = screen;
    // The regions are named by the set here, so explicit ones left by an earlier SetNextMapToLoad
    // are cleared.
    s_initialRegionsToLoad[0] = {};
    s_initialRegionsToLoad[1] = {};
    s_nInitialRegionSetGroup = regionSetGroup;
    s_nInitialRegionSetIndex = regionSet;
    // This form takes no id from the caller and draws a new one for each request.
    m_nMapInstanceIdToLoad = RandomInstanceId();
}

void gcGame::SetMaps(const cArray<cGUIDT<gcMap>>& maps)
{
    m_maps = maps;
    // The initial map must be one of the listed maps or empty, so each change of the list checks
    // it again. The "Maps" property calls the same function after an edit.
    DropUnlistedInitialMap();
}

void gcGame::DropUnlistedInitialMap()
{
    if (IndexOf(m_maps, m_initialMap) < 0) {
        m_initialMap = {};
    }
}

int gcGame::GetMapIndex(const cGUIDT<gcMap>& map) const
{
    // An invalid GUID is turned away before the search, so an empty entry in the list is not
    // reported as a map's index.
    return map.IsValid() ? IndexOf(m_maps, map) : -1;
}

void gcGame::SetLoadingScreens(const cArray<cGUIDT<gcLoadingScreen>>& screens)
{
    m_loadingScreens = screens;
    // Keeps the same rule for screens as SetMaps does for maps: the default must be in the list or
    // empty.
    DropUnlistedDefaultLoadingScreen();
}

void gcGame::DropUnlistedDefaultLoadingScreen()
{
    if (IndexOf(m_loadingScreens, m_defaultLoadingScreen) < 0) {
        m_defaultLoadingScreen = {};
    }
}

int gcGame::GetLoadingScreenIndex(const cGUIDT<gcLoadingScreen>& screen) const
{
    return IndexOf(m_loadingScreens, screen);
}

gcGame::gcPlayMovie gcGame::PlayMovie(const char* /*name*/, bool, void* /*cinematic*/, cHandle, float) const
{
    return kMovieNotPlayed;
}

void gcGame::SetInitialCinematicPending(bool pending)
{
    m_nFlags = pending ? (m_nFlags | kFlag_InitialCinematicPending) : (m_nFlags & ~kFlag_InitialCinematicPending);
}

cMemPool* gcGame::ResetLoadingCinematicPools()
{
    gcUI::s_fullscreenUI.OnMemPoolReset(&m_loadingPool, 0); // before its dialogs go
    // The screen lives in the loading pool, so it must be destroyed before the loop below resets
    // the allocators and gives its memory out again.
    delete gcLoadingScreen::Get();
    for (cStaticMemPool* pool : {&m_loadingPool, &m_loadingVideoPool, &m_loadingAudioPool}) {
        pool->GetAllocator()->Reset();
        pool->GetAllocator()->Enable(true);
    }
    for (int i = 0; i < kNumCinematicBuffers; ++i) {
        // These pools lie over the memory that loading has just taken back, so they are switched
        // off to keep a cinematic from allocating on top of a loading screen.
        m_cinematicPools[i].GetAllocator()->Enable(false);
        m_cinematicVideoPools[i].GetAllocator()->Enable(false);
        m_cinematicAudioPools[i].GetAllocator()->Enable(false);
    }
    // Returned so that CreateLoadingScreen can allocate from the emptied pool at once.
    return &m_loadingPool;
}

gcMap* gcGame::CreateMap(const cGUIDT<gcMap>& map, gcConfig::gcMapRegionPreset preset)
{
    // The old map stands in the pools that are freed below, so its destructor has to run first.
    DeleteMap();
    const gcConfig* const config = gcConfig::Get();
    const struct {
        cDynamicMemPool& pool;
        unsigned int size;
    } pools[] = {
        {m_mapAudioPool, config != nullptr ? config->GetMapPoolAudioSize(preset) : 0},
        {m_mapVideoPool, config != nullptr ? config->GetMapPoolVideoSize(preset) : 0},
        {m_mapPool, config != nullptr ? config->GetMapPoolMainSize(preset) : 0},
    };
    // All three pools are freed before any is allocated, so the new map can use the memory of the
    // old one and the two never need room at the same time.
    for (const auto& entry : pools) {
        entry.pool.GetAllocator()->FreePoolMemory();
    }
    for (const auto& entry : pools) {
        // On failure, the pools allocated so far keep their memory; the next CreateMap frees them.
        // The old map is already gone by then.
        if (!entry.pool.GetAllocator()->AllocPoolMemory(entry.size, nullptr)) {
            cLogError_("gcGame: no memory for the map pool [%s].", entry.pool.GetName());
            return nullptr;
        }
    }
    gcMap* const created = new (&m_mapPool, __FILE__, __LINE__) gcMap(this, preset);
    if (created == nullptr) {
        cLogError_("gcGame: no memory for the map.");
        return nullptr;
    }
    // The map only gets its identity here and is still empty. LoadMap reads its contents
    // afterwards.
    created->SetGUID(map);
    return created;
}

gcMap* gcGame::LoadMap(const cGUIDT<gcMap>& map, bool flag)
{
    if (!map.IsValid()) {
        return nullptr;
    }
    gcMap* const current = gcMap::Get();
    // Asking for the map that is already current returns it untouched: nothing is read again, and
    // flag has no effect.
    if (current != nullptr && current->GetGUID() == map) {
        return current;
    }
    gcMap* const created = CreateMap(map, gcMap::GetPreset(map));
    // CreateMap has deleted the previous map by now, so a failure ends with no map and not with
    // the old one. DeleteMap below removes a map that was built but did not load.
    if (created == nullptr || !created->Load(flag)) {
        char text[cGUID::kTextLength + 1];
        cLogError_("gcGame: map [%s] did not load.", map.GetText(text));
        DeleteMap();
        return nullptr;
    }
    return created;
}

void gcGame::DeleteMap()
{
    // No pool memory is freed here. The map pools keep theirs until CreateMap sizes them for the
    // next map.
    delete gcMap::Get();
}

gcLoadingScreen* gcGame::CreateLoadingScreen(const cGUIDT<gcLoadingScreen>& screen)
{
    // This deletes the current loading screen as well, so pointers to it are dead from here on,
    // even if the new screen cannot be created.
    cMemPool* const pool = ResetLoadingCinematicPools();
    // The game's own loading screen carries the same GUID as the game, the one that
    // BuildGameLoadingScreenChoices offers. It is made with null where every other screen is given
    // the game.
    gcLoadingScreen* const created = gcLoadingScreen::New(pool, screen == GetGUID() ? nullptr : this);
    if (created == nullptr) {
        cLogError_("gcGame: no memory for the loading screen.");
        return nullptr;
    }
    created->SetGUID(screen);
    return created;
}

gcLoadingScreen* gcGame::LoadLoadingScreen(const cGUIDT<gcLoadingScreen>& screen)
{
    if (!screen.IsValid()) {
        return nullptr;
    }
    gcLoadingScreen* const current = gcLoadingScreen::Get();
    // The requested screen is already current, so it is returned before CreateLoadingScreen could
    // reset the pools it lives in.
    if (current != nullptr && current->GetGUID() == screen) {
        return current;
    }
    gcLoadingScreen* const created = CreateLoadingScreen(screen);
    // As with maps, the previous screen is already gone at this point. A screen that was created
    // but did not load is deleted below, and the caller gets null.
    if (created == nullptr || !created->Load()) {
        char text[cGUID::kTextLength + 1];
        cLogError_("gcGame: loading screen [%s] is missing or does not read.", screen.GetText(text));
        DeleteLoadingScreen();
        return nullptr;
    }
    return created;
}

// The event is a template argument, so each event gets a getter of its own, GetEventObject<E>, and
// its label comes from kEventNames. No setter is given: the event object belongs to the game and
// is edited in place.
template <gcGame::gcEvents E>
cPropertyDesc gcGame::EventRecord(const char* description)
{
    return cPropertyDesc::Accessors<nullptr, &gcGame::GetEventObject<E>>(gcPropertyKind_Event, kEventNames[E],
        description)
        .Accepts(gcEvent::Type());
}

// The choices come from the same list that DropUnlistedInitialMap checks against, so an offered
// map is one that check will keep.
int gcGame::BuildInitialMapChoices(char** names) const { return WriteChoices(m_maps, m_initialMap, names); }

int gcGame::BuildDefaultLoadingScreenChoices(char** names) const
{
    return WriteChoices(m_loadingScreens, m_defaultLoadingScreen, names);
}

int gcGame::BuildGameLoadingScreenChoices(char** names) const
{
    // The only choice is the GUID of the game itself, by which CreateLoadingScreen recognises the
    // game's own screen. The caller must provide at least one text buffer.
    cGUIDT<gcLoadingScreen>(kGUID).GetText(names[0]);
    return 1;
}

// One table, built on the first call, has two parts: the properties the editor shows, then the
// fields the block stores. A new member that is both shown and stored needs an entry in each part,
// and a Since version if existing blocks lack it, as m_gameLoadingScreen has with 31.
const cFields& gcGame::Fields()
{
    using G = gcGame;
    // The 75 entries are 52 properties, 5 group starts and 18 stored fields, and the 6 groups are
    // those 5 plus "General", so the sizes change with the list. Among the stored fields, list
    // order and place in the block differ: m_events is visited seventh but stored at 16, between
    // m_settings at 15 and m_staticEffects at 17.
    static const cFieldTable<75, 6> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::Field<&G::m_initialMap>(gcPropertyKind_Map, "Initial Map", nullptr)
            .Accepts(gcMap::Type())
            .Choices<&G::BuildInitialMapChoices>()),
        cProperty(cPropertyDesc::List<&G::m_maps>(gcPropertyKind_Map, "Maps", nullptr, 0)
            .Accepts(gcMap::Type())
            .OnChanged<&G::DropUnlistedInitialMap>()),
        cProperty(cPropertyDesc::Accessors<nullptr, &G::GetGroup>(cPropertyKind_SubObject, "Groups", nullptr)
            .Enum(GetGroupsEnum())
            .Accepts(cGroup::Type())),

        cGroupStart("Events"),
        cProperty(EventRecord<kOnGameStarted>("Applied when game is started")),
        cProperty(EventRecord<kOnMapStarted>("Applied when a map is started")),
        cProperty(EventRecord<kOnMapEnded>("Applied when a map ends")),
        cProperty(EventRecord<kOnUIFocusedChanged>("Applied when any UI control changes focus")),
        cProperty(EventRecord<kOnUIConfirm>("Applied when the confirm button is pressed on any UI control")),
        cProperty(EventRecord<kOnUIBack>("Applied when the back button is pressed on any UI control")),
        cProperty(EventRecord<kOnControllerChanged>("Applied when a controller is inserted or removed")),
        cProperty(EventRecord<kOnControllerBatteryLow>("Applied once every 60 seconds while a controller battery is low")),
        cProperty(EventRecord<kOnPlayerJoining>(
            "Applied ( only on server ) just before a player is assigned. Initiator = Player Entity, Param1 = PlayerId")),
        cProperty(EventRecord<kOnPlayerJoined>(
            "Applied ( only on server ) just after a player is assigned. Initiator = Player Entity, Param1 = PlayerId")),
        cProperty(EventRecord<kOnPlayerLeft>(
            "Applied ( only on server ) just after a player quits. Initiator = Player Entity, Param1 = PlayerId")),
        cProperty(EventRecord<kOnPlayerAssigned>(
            "Applied when a player is bound to a controller port. Initiator = Player, Param1 = PlayerId, Param2 = "
            "ControllerId")),
        cProperty(EventRecord<kOnGameCanSave>("Applied to determine if the game can be saved. Return 1.0f if allowed")),
        cProperty(EventRecord<kOnGameSaved>("Applied when the game state is captured")),
        cProperty(EventRecord<kOnGameRestored>("Applied when the game state is restored")),
        cProperty(EventRecord<kOnProfileReset>("Applied when a profile is reset (before save)")),
        cProperty(EventRecord<kOnConsoleUserChanged>("Applied when a console user's signin state or settings change")),
        cProperty(EventRecord<kOnConsoleUI>("Applied when a console UI element is shown/hidden")),

        cGroupStart("Network Events"),
        cProperty(EventRecord<kOnInGameLobbyStarted>("Applied to display a 'waiting to start' dialog")),
        cProperty(EventRecord<kOnConnectionError>("Applied when a client-server connection error has occurred.")),
        cProperty(EventRecord<kOnLobbyNotification>("Applied when a game invitation is recieved from a friend .")),
        cProperty(EventRecord<kOnNetworkError>("Applied when a network error occurs.")),
        cProperty(EventRecord<kOnNetworkConnectionEstablished>("Applied when a network cable is connected")),

        cGroupStart("Cinematic"),
        cProperty(cPropertyDesc::Field<&G::m_voControl>(gcPropertyKind_VoiceOverControl, "VO Control", nullptr)
            .Accepts(gcUIControl::Type(), 0, gcUIDialog::Type())),
        cProperty(cPropertyDesc::Field<&G::m_streamedVoControl>(gcPropertyKind_VoiceOverControl,
            "Streamed VO Control", nullptr)
            .Accepts(gcUIControl::Type(), 0, gcUIDialog::Type())),
        cProperty(EventRecord<kOnCinematicStarted>("Applied when a non-streamed cinematic starts")),
        cProperty(EventRecord<kOnCinematicEnding>("Applied when a non-streamed cinematic nears the end ( 1/2 sec )")),
        cProperty(EventRecord<kOnCinematicEnded>("Applied when a non-streamed cinematic ends")),
        cProperty(EventRecord<kOnCinematicChained>("Applied when a non-streamed cinematic is chained")),
        cProperty(EventRecord<kOnStreamedCinematicCanPlay>(
            "Return 1 from this event if a streamed cinematic can be loaded and play")),
        cProperty(EventRecord<kOnStreamedCinematicPlayed>("Applied when a streamed cinematic is requested to load and play")),
        cProperty(EventRecord<kOnStreamedCinematicStarted>("Applied when a streamed cinematic starts")),
        cProperty(EventRecord<kOnStreamedCinematicEnding>("Applied when a streamed cinematic nears the end ( 1/2 sec )")),
        cProperty(EventRecord<kOnStreamedCinematicEnded>("Applied when a streamed cinematic ends")),
        cProperty(EventRecord<kOnStreamedCinematicChained>("Applied when a streamed cinematic is chained")),
        cProperty(EventRecord<kOnCinematicVOStarted>(
            "Applied when a cinematic voice over is played. Initiator=Entity, Participant1=Animation1, "
            "Participant2=Animation2")),
        cProperty(EventRecord<kOnCinematicVOEnded>("Applied when a cinematic voice over is played. Initiator=Entity")),

        cGroupStart("Configuration"),
        cProperty(cPropertyDesc::Embedded<&G::m_settings>(gcPropertyKind_GameSettings, "Game Settings", nullptr)),
        cProperty(cPropertyDesc::List<&G::m_staticEffects>(gcPropertyKind_Handle, "Static Effects",
            "Camera effects that are always enabled", 0)
            .Accepts(eCameraEffect::Type())),
        cProperty(cPropertyDesc::Field<&G::m_systemMessages>(gcPropertyKind_Enumeration, "System Messages",
            "System messages required for state machine and other internal usage")
            .Accepts(gcEnumeration::Type())),
        cProperty(cPropertyDesc::Field<&G::m_connectionErrors>(gcPropertyKind_Enumeration, "Connection Errors",
            "Enumeration of connection related error codes.")
            .Accepts(gcEnumeration::Type())),
        cProperty(cPropertyDesc::Field<&G::m_fileIOErrorDialog>(gcPropertyKind_Dialog, "File I/O Error Dialog",
            "Dialog to be shown when there is an error")
            .Accepts(gcUIDialog::Type())),
        cProperty(cPropertyDesc::Field<&G::m_regionLoadDialog>(gcPropertyKind_Dialog, "Region Load Dialog",
            "Dialog to be shown when loading regions in the foreground")
            .Accepts(gcUIDialog::Type())),
        cProperty(cPropertyDesc::Field<&G::m_gameRestoreDialog>(gcPropertyKind_Dialog, "Game Restore Dialog",
            "Dialog to be shown when restoring a save game that requires region or cinematic load")
            .Accepts(gcUIDialog::Type())),
        cProperty(cPropertyDesc::Field<&G::m_cinematicSkipDialog>(gcPropertyKind_Dialog, "Cinematic Skip Dialog",
            "Dialog to be shown when skipping a cinematic")
            .Accepts(gcUIDialog::Type())),
        cProperty(cPropertyDesc::Field<&G::m_defaultMouseCursor>(cPropertyKind_FirstReference, "Default Mouse Cursor",
            nullptr)
            .Accepts(eSprite::Type())),

        cGroupStart("Loading Screens"),
        cProperty(cPropertyDesc::Field<&G::m_gameLoadingScreen>(gcPropertyKind_LoadingScreen, "Game Loading Screen",
            nullptr)
            .Accepts(gcLoadingScreen::Type())
            .Choices<&G::BuildGameLoadingScreenChoices>()),
        cProperty(cPropertyDesc::Field<&G::m_defaultLoadingScreen>(gcPropertyKind_LoadingScreen,
            "Default Loading Screen", nullptr)
            .Accepts(gcLoadingScreen::Type())
            .Choices<&G::BuildDefaultLoadingScreenChoices>()),
        cProperty(cPropertyDesc::List<&G::m_loadingScreens>(gcPropertyKind_LoadingScreen, "Loading Screens", nullptr, 0)
            .Accepts(gcLoadingScreen::Type())
            .OnChanged<&G::DropUnlistedDefaultLoadingScreen>()),

        // The stored fields, shown above: in the order the visit takes them, each at its
        // place in the block.
        cStoredForm<&G::WriteGroupList, &G::ReadGroupList>().StoredAt(0),
        cField<&G::m_maps>().StoredAt(1),
        cField<&G::m_initialMap>().StoredAt(2),
        cField<&G::m_gameLoadingScreen>().Since(31).StoredAt(3),
        cField<&G::m_defaultLoadingScreen>().StoredAt(4),
        cField<&G::m_loadingScreens>().StoredAt(5),
        cField<&G::m_events>().WriteBy<&WriteEvents>().ReadBy<&ReadEvents>().StoredAt(16),
        cField<&G::m_systemMessages>().StoredAt(6),
        cField<&G::m_connectionErrors>().StoredAt(7),
        cField<&G::m_voControl>().StoredAt(8),
        cField<&G::m_streamedVoControl>().StoredAt(9),
        cField<&G::m_fileIOErrorDialog>().StoredAt(10),
        cField<&G::m_regionLoadDialog>().StoredAt(11),
        cField<&G::m_gameRestoreDialog>().StoredAt(12),
        cField<&G::m_cinematicSkipDialog>().StoredAt(13),
        cField<&G::m_defaultMouseCursor>().StoredAt(14),
        cField<&G::m_staticEffects>().StoredAt(17),
        cField<&G::m_settings>().StoredAt(15),
    });
    return s_fields;
}

void gcGame::WriteGroupList(cWriteBlock& block) const { WriteGroups(block); }

bool gcGame::ReadGroupList(cReadBlock& block)
{
    // While the background loader is loading the game, the loading pools are in use:
    // GetSystemMessages looks up its enumeration through their factory. A reset would delete the
    // loading screen in the middle of that work, so it is done only for a read outside such
    // loading.
    if (!gcBackgroundLoader::Get().IsLoadingGame()) {
        ResetLoadingCinematicPools();
    }
    ReadGroups(block, cMemPool::GetPoolFromPtr(this));
    return true;
}

bool gcGame::OnRead(unsigned int /*version*/)
{
    // The shallow form skips cBase::Reset and so resets the settings alone, leaving the other
    // members as the block filled them.
    Reset(cMemPool::GetPoolFromPtr(this), false);
    return true;
}

void gcGame::Reset(cMemPool* pool, bool deep)
{
    if (deep) {
        cBase::Reset(pool, true);
    }
    // The settings get the shallow form even when the game itself is reset deeply, so deep decides
    // only whether the base part is included.
    m_settings.Reset(pool, false);
}

cHandleT<gcEnumeration> gcGame::GetSystemMessages() const
{
    // Outside the loading of the game, the game's own enumeration applies. During it, the messages
    // come from the factory of the loading pool, where they are found under a fixed GUID.
    if (!gcBackgroundLoader::Get().IsLoadingGame()) {
        return cHandleT<gcEnumeration>(m_systemMessages);
    }
    const cFactory* const screen = m_loadingPool.GetFactory();
    cObject* const found = screen != nullptr
        ? screen->FindObject(gcEnumeration::Type(), kLoadingSystemMessagesGUID, true) : nullptr;
    // The type is checked before the cast. No factory, no object under that GUID or an object of
    // another type all give an empty handle, which GetSystemMessage turns into an empty reference.
    return found != nullptr && found->IsA(gcEnumeration::Type()) ? cHandleT<gcEnumeration>(static_cast<gcEnumeration*>(found))
                                                                 : cHandleT<gcEnumeration>();
}

gcEnumEntryRef gcGame::GetSystemMessage(int message) const
{
    const gcEnumeration* const messages = GetSystemMessages().Get();
    return messages != nullptr ? messages->Get(message) : gcEnumEntryRef();
}

cHandleT<gcEnumeration> gcGame::CurrentSystemMessages()
{
    // Static, so it can serve as the registered message source without being tied to one object.
    // Without a game it answers with an empty handle.
    return s_pGame != nullptr ? s_pGame->GetSystemMessages() : cHandleT<gcEnumeration>();
}

const cEnum* gcGame::GetGroupsEnum()
{
    // Each name carries its id, so the order here is free and need not follow the enum, unlike
    // that of kGroupSlots. A new group needs a row in both tables, or the "Groups" property has no
    // name for it.
    static const cEnumTable s_table("Groups", {
        {"External Variables", kExternalVariables}, {"Dialogs", kDialogs}, {"String Tables", kStringTables},
        {"Functions", kFunctions}, {"Constants", kConstants}, {"Variables", kVariables},
        {"Enumerations", kEnumerations}, {"Table Templates", kTableTemplates},
        {"Entity Templates", kEntityTemplates}, {"State Machines", kStateMachines},
        {"External Cinematics", kExternalCinematics}, {"Animations", kAnimations},
        {"Custom Animations", kCustomAnimations}, {"Custom Attacks", kCustomAttacks},
        {"Geom Templates", kGeomTemplates}, {"Camera Effects", kCameraEffects}, {"Lens Flares", kLensFlares},
        {"Textures", kTextures}, {"Materials", kMaterials}, {"Material Sets", kMaterialSets},
        {"Surfaces", kSurfaces}, {"Surface Sets", kSurfaceSets},
        {"Surface Property Tables", kSurfacePropertyTables}, {"Skins", kSkins}, {"Meshes", kMeshes},
        {"Sounds", kSounds}, {"Sprites", kSprites}, {"Fonts", kFonts},
        {"Fire Controller Templates", kFireControllerTemplates}, {"Flammable Materials", kFlammableMaterials},
        {"Flame Templates", kFlameTemplates},
    });
    return &s_table;
}
