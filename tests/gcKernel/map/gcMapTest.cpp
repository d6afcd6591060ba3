#include "gcKernel/map/gcMap.h"

#include "../kernel/GameTestSupport.h"
#include "gcKernel/debug/gcProfiler.h"

#include "gcKernel/kernel/gcBackgroundLoader.h"
#include "gcKernel/map/gcRegionSetGroup.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/gcVariable.h"
#include "gcKernel/ui/gcUI.h"
#include "gcKernel/ui/gcUIDialog.h"
#include "gcKernel/ui/gcViewport.h"

#include "eRuntime/effect/eWeatherSystem.h"
#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/sound/eLumoSoundMgr.h"
#include "eRuntime/system/eConfigBase.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/object/cType.h"
#include "cFoundation/system/cApp.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const cGUIDT<gcMap> kMapGUID(cGUID(0x4D, 1));

class MapTest : public GameTest {
protected:
    MapTest() : m_game(NewGame()) {}
    ~MapTest() override { gcGame::DeleteMap(); }

    gcMap& NewMap(gcConfig::gcMapRegionPreset preset = gcConfig::kWithoutRegions)
    {
        gcMap* const map = m_game.CreateMap(kMapGUID, preset);
        EXPECT_NE(map, nullptr);
        return *map;
    }

    static cMemPool* PoolOf(const gcMap& map) { return cMemPool::GetPoolFromPtr(&map); }

    // The map's file path, its folder made.
    static std::string MapFile(const gcMap& map)
    {
        cStr name;
        map.GetFilename(&name);
        std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
        return name.Get();
    }

    // Each event logs "Log: <event name>" when it runs.
    static void NameEventsOf(gcMap& map)
    {
        const char* const names[gcMap::kNumEvents] = {"OnMapStarted", "OnMapEnded", "OnObjectLoaded",
            "OnPlayerAssigned", "OnPlayerJoining", "OnPlayerJoined", "OnPlayerLeft"};
        for (int i = 0; i < gcMap::kNumEvents; ++i) {
            gcEvent& event = map.GetEvent(static_cast<gcMap::gcEvents>(i));
            gcDoLog* const log = gcDoLog::New(cMemPool::GetPoolFromPtr(&event), &event);
            log->SetLogType(gcDoLog::kLogInfo);
            log->SetMessage(names[i]);
            event.GetExpressions().AddExpression(log);
        }
    }

    // A variable placed in the map's variables group.
    static void PlaceVariable(gcMap& map)
    {
        cGroup* const group = map.GetGroup(gcMap::kVariables);
        gcVariable* const variable = gcVariable::New(PoolOf(map), group);
        ASSERT_TRUE(group->AddObject(variable, cGUID(0x7A, 3), false, true));
    }

    // The map's block as version writes it: the region base, then each field the version
    // stores; no region set groups, the region set list of old versions regionSets (empty
    // without), and the obsolete handle of version 12 empty.
    static void WriteBlockOfVersion(cFile& file, gcMap& map, unsigned int version,
                                    const cBaseArray* regionSets = nullptr)
    {
        cWriteBlock block(file, version);
        map.gcRegionBase::Write(file);
        block.Write(7u); // initial region set
        if (regionSets != nullptr) {
            regionSets->Write(block);
        } else {
            block.Write(0u);
        }
        const gcMap::gcEvents order[] = {gcMap::kOnMapStarted, gcMap::kOnMapEnded, gcMap::kOnObjectLoaded,
            gcMap::kOnPlayerAssigned, gcMap::kOnPlayerJoining, gcMap::kOnPlayerLeft, gcMap::kOnPlayerJoined};
        for (const gcMap::gcEvents event : order) {
            if (event != gcMap::kOnObjectLoaded || version >= 14) {
                map.GetEvent(event).Write(file);
            }
        }
        map.GetLightingConfig()->Write(file);
        if (version == 12) {
            cHandle().Write(block);
        }
        map.GetWeatherSystem()->Write(file);
        cHandle().Write(block); // sun light
        for (const float value : {1.5f, -2.5f, -4.0f}) {
            block.Write(value);
        }
        if (version >= 16) {
            cHandle().Write(block);
        }
    }

    gcGame& m_game;
};

// Each group by its index: its class and the folder and extension of what it manages.
struct tGroupRow {
    int index;
    const char* group;
    unsigned int id;
    const char* folder;
    const char* extension;
};

} // namespace

TEST_F(MapTest, EveryGroupStandsAtItsIndexWithItsRecordFolderAndExtension)
{
    gcMap& map = NewMap();
    const tGroupRow rows[] = {
        {gcMap::kTextures, "eTextureGroup", 0, nullptr, nullptr},
        {gcMap::kPaths, "ePathGroup", 25, nullptr, nullptr},
        {gcMap::kStaticInstances, "gcStaticInstanceGroup", 104, "StaticInstances", "sti"},
        {gcMap::kVariables, "gcVariableGroup", 122, nullptr, nullptr},
        {gcMap::kDialogs, "gcUIDialogGroup", 139, nullptr, nullptr},
        {gcMap::kTriggers, "gcTriggerGroup", 156, nullptr, nullptr},
        {gcMap::kEntities, "gcEntityGroup", 141, "Entities", "ent"},
        {gcMap::kTimers, "gcTimerGroup", 222, nullptr, nullptr},
        {gcMap::kCinematics, "gcCinematicGroup", 360, "Cinematics", "cin"},
        {gcMap::kRooms, "eRoomGroup", 541, nullptr, nullptr},
        {gcMap::kPortals, "ePortalGroup", 543, nullptr, nullptr},
        {gcMap::kRoomInstances, "gcRoomInstanceGroup", 545, "RoomInstances", "rmi"},
        {gcMap::kRoomSets, "eRoomSetGroup", 547, nullptr, nullptr},
        {gcMap::kFireDetectors, "gcFireDetectorGroup", 646, "FireDetectors", "fdt"},
        {gcMap::kFireVolumes, "gcFireVolumeGroup", 716, "FireVolumes", "fv"},
    };
    for (const tGroupRow& row : rows) {
        SCOPED_TRACE(row.group);
        const cGroup* const group = map.GetGroup(row.index);
        ASSERT_NE(group, nullptr);
        EXPECT_STREQ(group->GetType()->GetName(), row.group);
        if (row.id != 0) {
            EXPECT_EQ(group->GetType()->GetTypeId(), row.id);
        }
        if (row.folder != nullptr) {
            EXPECT_STREQ(group->GetDataDirectory(), row.folder);
            EXPECT_STREQ(group->GetFileExtension(), row.extension);
        }
        EXPECT_EQ(group->GetOwner(), &map);
        EXPECT_EQ(cMemPool::GetPoolFromPtr(group), PoolOf(map));
    }
    int count = 0;
    cGroup** const groups = map.GetGroups(&count);
    ASSERT_EQ(count, gcMap::kNumGroups);
    std::set<unsigned int> ids;
    for (int i = 0; i < count; ++i) {
        ASSERT_NE(groups[i], nullptr) << i;
        ids.insert(groups[i]->GetType()->GetTypeId());
    }
    EXPECT_EQ(ids.size(), std::size_t(gcMap::kNumGroups)) << "a group class stands twice";
    EXPECT_EQ(map.GetGroup(-1), nullptr);
    EXPECT_EQ(map.GetGroup(gcMap::kNumGroups), nullptr);
}

// The three lists name every group once, but the rooms, portals and room sets, which no list
// shows.
TEST_F(MapTest, TheGroupListsNameEveryGroupButTheWorldsOnce)
{
    std::multiset<int> listed;
    std::set<std::string> groupNames;
    NewMap();
    for (const cEnum* list : {cGetEnum(gcMap::gcInstances()), cGetEnum(gcMap::gcGameResources()),
             cGetEnum(gcMap::gcEngineResources())}) {
        for (const cEnum::cEntry* entry = list->GetFirst(); entry != nullptr; entry = entry->GetNext()) {
            listed.insert(entry->GetValue());
        }
    }
    for (int i = 0; i < gcMap::kNumGroups; ++i) {
        const bool world = i == gcMap::kRooms || i == gcMap::kPortals || i == gcMap::kRoomSets;
        EXPECT_EQ(listed.count(i), world ? 0u : 1u) << i;
    }
    EXPECT_STREQ(cGetEnum(gcMap::gcInstances())->GetName(), "Map Instances");
    EXPECT_EQ(cGetEnum(gcMap::gcInstances())->GetFirst()->GetValue(), gcMap::kEntities);
    EXPECT_STREQ(cGetEnum(gcMap::gcEngineResources())->GetFirst()->GetName(), "Geom Templates");
}

TEST_F(MapTest, ANewMapIsInItsInitialLoadWithItsPoolsAndCompanions)
{
    struct tCase {
        gcConfig::gcMapRegionPreset preset;
        bool regionPoolsEnabled;
    };
    for (const tCase c : {tCase {gcConfig::kWithoutRegions, false}, tCase {gcConfig::kWithRegions, true},
             tCase {gcConfig::kMaximum, false}}) {
        SCOPED_TRACE(int(c.preset));
        gcMap& map = NewMap(c.preset);
        EXPECT_EQ(gcMap::Get(), &map);
        EXPECT_EQ(map.GetFlags(), uint32_t(gcMap::kFlag_InitialLoad));
        EXPECT_EQ(map.GetInstanceId(), 0u);
        EXPECT_EQ(map.GetPreset(), c.preset);
        EXPECT_EQ(map.GetUserData(), uint32_t(c.preset));
        EXPECT_EQ(map.GetGravity()->z, -9.8f);
        EXPECT_NE(map.GetWeatherSystem(), nullptr);
        EXPECT_NE(map.GetDecalSystem(), nullptr);
        EXPECT_NE(map.GetWorld(), nullptr);
        EXPECT_STREQ(map.GetRegionPool(1).GetName(), "Region 2");
        EXPECT_EQ(map.GetRegionPool(0).GetAllocator()->IsEnabled(), c.regionPoolsEnabled);
        EXPECT_EQ(PoolOf(map)->GetFactory(), &map);
        void* video = nullptr;
        void* audio = nullptr;
        EXPECT_TRUE(PoolOf(map)->GetValue(eVideo::GetVideoPoolId(), &video));
        EXPECT_TRUE(PoolOf(map)->GetValue(eLumoSoundMgr::GetAudioPoolId(), &audio));
        EXPECT_EQ(video, m_game.GetMapVideoPool());
        EXPECT_EQ(audio, m_game.GetMapAudioPool());
        EXPECT_EQ(m_game.GetMapVideoPool()->GetFactory(), &map);
    }
    gcGame::DeleteMap();
    EXPECT_EQ(gcMap::Get(), nullptr);
    EXPECT_EQ(m_game.GetMapVideoPool()->GetFactory(), nullptr);
    EXPECT_EQ(m_game.GetMapAudioPool()->GetFactory(), nullptr);
}

// A preset outside the table is held to it, as every word naming one is.
TEST_F(MapTest, APresetOutsideTheTableIsHeldToIt)
{
    EXPECT_EQ(NewMap(static_cast<gcConfig::gcMapRegionPreset>(9)).GetPreset(), gcConfig::kMaximum);
}

TEST_F(MapTest, StoredAndReadBackKeepsFieldsEventsPresetAndPlacedObjects)
{
    gcMap& source = NewMap(gcConfig::kMinimal);
    NameEventsOf(source);
    source.SetGravity(mVec3(0.5f, 1.0f, -3.0f));
    PlaceVariable(source);
    MapFile(source);
    ASSERT_TRUE(source.Save());
    EXPECT_EQ(gcMap::GetPreset(kMapGUID), gcConfig::kMinimal);

    gcMap& read = NewMap();
    ASSERT_TRUE(read.Load(false));
    EXPECT_EQ(read.GetGravity()->y, 1.0f);
    EXPECT_EQ(read.GetGravity()->z, -3.0f);
    EXPECT_NE(read.GetGroup(gcMap::kVariables)->FindObject(cGUID(0x7A, 3)), nullptr);
    for (int i = 0; i < gcMap::kNumEvents; ++i) {
        EXPECT_FALSE(read.GetEvent(static_cast<gcMap::gcEvents>(i)).IsEmpty()) << i;
    }
    EXPECT_EQ(read.GetRegionStateUsed(), 0);
    EXPECT_EQ(read.GetRegionStateBufferSize(), gcConfig::Get()->GetRegionStateBufferSize());
}

// The header's user-data word names the preset; a word outside the table, as an untrusted
// file may hold, is held to the table.
TEST_F(MapTest, APresetIsReadFromTheFileHeaderHeldToTheTableAndWithoutAFileIsWithoutRegions)
{
    EXPECT_EQ(gcMap::GetPreset(cGUIDT<gcMap>(cGUID(0x4D, 99))), gcConfig::kWithoutRegions);
    gcMap& map = NewMap(gcConfig::kMinimal);
    const std::string path = MapFile(map);
    ASSERT_TRUE(map.Save());
    EXPECT_EQ(gcMap::GetPreset(kMapGUID), gcConfig::kMinimal);

    // The header stores the type id, then the user-data word.
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string typeAndPreset("\x65\0\0\0\x02\0\0\0", 8);
    const std::size_t at = bytes.find(typeAndPreset);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at + 4, 4, std::string("\xF0\xFF\xFF\xFF", 4));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    EXPECT_EQ(gcMap::GetPreset(kMapGUID), gcConfig::kMaximum);
}

TEST_F(MapTest, OldBlocksReadWithWhatTheirVersionStoresAndOthersAreRefused)
{
    struct tCase {
        unsigned int version;
        bool read;
    };
    for (const tCase c : {tCase {11, false}, tCase {12, true}, tCase {13, true}, tCase {14, true},
             tCase {15, true}, tCase {16, true}, tCase {17, false}}) {
        SCOPED_TRACE(c.version);
        gcMap& map = NewMap();
        const std::string path = MapFile(map) + ".block";
        {
            cFile file;
            ASSERT_TRUE(file.Create(path.c_str()));
            WriteBlockOfVersion(file, map, c.version);
            {
                cWriteBlock trailer(file, 1); // the next block must still be found
                trailer.Write(0x5EEDu);
            }
            ASSERT_TRUE(file.Close(false));
        }
        gcMap& read = NewMap();
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(read.Read(file, PoolOf(read)), c.read);
        EXPECT_EQ(read.GetGravity()->y, c.read ? -2.5f : 0.0f);
        cReadBlock trailer(file, 1, false);
        unsigned int word = 0;
        trailer.Read(word);
        EXPECT_EQ(word, 0x5EEDu);
    }
}

// Before region set groups were stored, a map's one list of region sets becomes its one
// group, "Main".
TEST_F(MapTest, AnOldBlocksRegionSetsBecomeTheGroupMain)
{
    for (const unsigned int version : {12u, 14u}) {
        SCOPED_TRACE(version);
        uint32_t id = 0;
        std::string path;
        {
            gcMap& map = NewMap(gcConfig::kWithRegions);
            cBaseArray sets(&map); // gone before the map is
            gcRegionSet* const set = gcRegionSet::New(PoolOf(map), &map);
            sets.Add(set);
            id = set->GetId();
            path = MapFile(map) + ".old";
            cFile file;
            ASSERT_TRUE(file.Create(path.c_str()));
            WriteBlockOfVersion(file, map, version, &sets);
            ASSERT_TRUE(file.Close(false));
        }
        gcMap& read = NewMap(gcConfig::kWithRegions);
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        ASSERT_TRUE(read.Read(file, PoolOf(read)));
        ASSERT_EQ(read.GetNumRegionSetGroups(), 1);
        EXPECT_STREQ(read.GetRegionSetGroup(0)->GetName(), "Main");
        ASSERT_EQ(read.GetRegionSetGroup(0)->GetNumRegionSets(), 1);
        EXPECT_EQ(read.GetRegionSet(0, 0)->GetId(), id);
    }
}

// A block that breaks after the groups leaves none of what it placed.
TEST_F(MapTest, AFailedReadLeavesNothingPlacedInTheGroups)
{
    gcMap& source = NewMap();
    PlaceVariable(source);
    const std::string path = MapFile(source) + ".bad";
    {
        cFile file;
        ASSERT_TRUE(file.Create(path.c_str()));
        {
            cWriteBlock block(file, gcMap::kVersion);
            source.gcRegionBase::Write(file);
            block.Write(0u);
            block.Write(0xFFFFFFFFu); // a count of region set groups the block cannot hold
        }
        ASSERT_TRUE(file.Close(false));
    }
    gcMap& read = NewMap();
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_FALSE(read.Read(file, PoolOf(read)));
    EXPECT_EQ(read.GetGroup(gcMap::kVariables)->GetFirst(), nullptr);
    EXPECT_EQ(read.GetGravity()->z, -9.8f);
}

TEST_F(MapTest, FlagTestsNeedTheirBitsTogether)
{
    struct tCase {
        uint32_t flags;
        bool playing;
        bool inProgress;
        bool started;
    };
    const tCase cases[] = {
        {0x1000, false, false, false},
        {0x4000, false, false, false},
        {0x1000 | 0x4000, true, false, false},
        {0x200000, true, false, false},
        {0x2000 | 0x4000, false, true, false},
        {0x4000 | 0x8000, false, false, true},
    };
    gcMap& map = NewMap();
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.flags);
        map.SetFlag(0xFFFFFFFFu, false);
        map.SetFlag(c.flags, true);
        EXPECT_EQ(map.IsFullscreenStreamedCinematicPlaying(), c.playing);
        EXPECT_EQ(map.IsFullscreenStreamedCinematicInProgress(), c.inProgress);
        EXPECT_EQ(map.HasFullscreenStreamedCinematicStarted(), c.started);
        EXPECT_EQ(map.GetFlag(0x5000), (c.flags & 0x5000) != 0);
    }
}

TEST_F(MapTest, ASecondDeletionRequestIsIgnoredWithOneWarning)
{
    gcMap& map = NewMap();
    map.DeleteDynamicLoadedObjects(1, cHandle());
    map.DeleteDynamicLoadedObjects(0, cHandle());
    EXPECT_EQ(map.GetObjectDeleteGroup(), 1);
    EXPECT_TRUE(map.GetFlag(gcMap::kFlag_ObjectDeleteRequested));
    int warnings = 0;
    for (const std::string& message : m_log.Messages()) {
        warnings += message.find("DeleteDynamicLoadedObjects: Already in progress. Ignoring.") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);
}

TEST_F(MapTest, AnObjectLoadClosesOnlyWhenOpen)
{
    gcMap& map = NewMap();
    map.LoadObjectBackgroundEnd();
    EXPECT_FALSE(map.GetFlag(gcMap::kFlag_ObjectLoadOpen));
    map.LoadObjectBackgroundBegin(cHandle());
    EXPECT_TRUE(map.GetFlag(gcMap::kFlag_ObjectLoadOpen));
    map.LoadObjectBackgroundEnd();
    EXPECT_FALSE(map.GetFlag(gcMap::kFlag_ObjectLoadOpen));
}

// The loader builds the map from its file; taking it ends the initial load and gives the
// instance id. An invalid GUID starts nothing.
TEST_F(MapTest, LoadingInTheBackgroundGivesALoadedMapWithItsInstanceId)
{
    {
        gcMap& source = NewMap();
        MapFile(source);
        ASSERT_TRUE(source.Save());
        gcGame::DeleteMap();
    }
    EXPECT_EQ(gcMap::LoadBackground({}, {}, 5), nullptr);
    EXPECT_FALSE(gcMap::IsMapLoaded(false));
    gcMap* const map = gcMap::LoadBackground(kMapGUID, {}, 0x1235);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map, gcMap::Get());
    EXPECT_EQ(map->GetInstanceId(), 0x1235u);
    EXPECT_FALSE(map->GetFlag(gcMap::kFlag_InitialLoad));
    EXPECT_EQ(gcBackgroundLoader::Get().GetLoadedMap(), nullptr);
    EXPECT_TRUE(gcMap::IsMapLoaded(false));
    EXPECT_FALSE(gcMap::IsMapLoading(false));
    EXPECT_EQ(gcMap::LoadBackground(cGUIDT<gcMap>(cGUID(0x4D, 77)), {}, 1), nullptr); // no such file
}

// The update ends the loop only once the map is exiting; a map with no pausing dialog is
// not kept paused.
TEST_F(MapTest, TheUpdateEndsTheLoopOnceExitingAndUnpausesWithoutADialog)
{
    gcMap& map = NewMap();
    const cTimeValue dt = eConfigBase::GetUpdateTime();
    EXPECT_TRUE(map.Update(dt));
    map.SetFlag(gcMap::kFlag_Paused, true);
    map.SetExit();
    EXPECT_FALSE(map.Update(dt));
    EXPECT_FALSE(map.IsPaused());
}

// Each phase the world's step brackets is timed, the fire particles' inside the entities'
// (on a clock that moves at every reading, so that any bracket takes time).
TEST_F(MapTest, TheWorldsStepTimesItsPhasesWithTheParticlesInsideTheEntities)
{
    static uint64_t s_ticks = 0;
    gcMap& map = NewMap();
    g_Profiler.SetTickSource([] { return ++s_ticks; });
    map.Update(eConfigBase::GetUpdateTime());
    g_Profiler.NewFrame();
    const float particles = g_Profiler.GetCurrent(gcProfiler::FireParticles);
    const float fire = g_Profiler.GetCurrent(gcProfiler::Fire);
    const float entities = g_Profiler.GetCurrent(gcProfiler::Entities);
    g_Profiler.SetTickSource(nullptr);
    EXPECT_GT(particles, 0.0f);
    EXPECT_GT(fire, 0.0f);
    EXPECT_GT(entities, particles);
}

// A dialog that pauses the game, open on the full-screen interface or on a viewport's,
// pauses the map until it closes.
TEST_F(MapTest, APausingDialogOnAnyInterfacePausesTheMap)
{
    gcMap& map = NewMap();
    ASSERT_TRUE(gcViewport::ConstructAll());
    cDynamicMemPool pool {"dialogs", 1u << 20, 0};
    gcUIDialog* const dialog = gcUIDialog::New(&pool, nullptr);
    const cTimeValue dt = eConfigBase::GetUpdateTime();
    struct Case {
        gcUI* ui;
        bool pauses;
    };
    const Case cases[] = {
        {&gcUI::s_fullscreenUI, true},
        {&gcViewport::Get(gcViewport::kNumViewports - 1)->GetCamera().GetUI(), true},
        {&gcUI::s_fullscreenUI, false},
    };
    for (const Case& c : cases) {
        dialog->SetFlag(gcUIDialog::kPausesGame, c.pauses);
        ASSERT_EQ(c.ui->OpenDialog(dialog, nullptr, {}, {}, 0, 0, 0), dialog);
        map.Update(dt);
        EXPECT_EQ(map.IsPaused(), c.pauses);
        gcViewport::CloseAllDialogs();
        map.Update(dt);
        EXPECT_FALSE(map.IsPaused());
    }
    delete dialog;
}

TEST_F(MapTest, AFrameMarkedToSkipDrawsNothingAndClearsTheMark)
{
    gcMap& map = NewMap();
    map.SetFlag(gcMap::kFlag_SkipNextDraw, true);
    map.Draw();
    EXPECT_FALSE(map.GetFlag(gcMap::kFlag_SkipNextDraw));
}

namespace {

// The world triggers join, as the map's start event sees it, and whether the end event ran.
eWorld* s_worldAtStart = nullptr;
bool s_bEnded = false;
void WatchRun(void* /*user*/, cLogType /*type*/, const char* text)
{
    if (std::string(text).find("Log: OnMapStarted") != std::string::npos) {
        s_worldAtStart = gcTrigger::GetCurrentWorld();
    }
    s_bEnded = s_bEnded || std::string(text).find("Log: OnMapEnded") != std::string::npos;
}

// Whether the map was in its lobby when the game's lobby event ran.
bool s_bLobbyAtEvent = false;
void WatchLobby(void* /*user*/, cLogType /*type*/, const char* text)
{
    if (std::string(text).find("Log: lobby") != std::string::npos) {
        s_bLobbyAtEvent = gcMap::Get()->IsInGameLobby();
    }
}

} // namespace

// The map's own objects start from their stored settings as the map joins the world and stop
// as it leaves; joining twice or leaving twice does nothing.
TEST_F(MapTest, JoiningTheWorldStartsInitiallyActiveTimersAndTriggersAndLeavingStopsThem)
{
    gcMap& map = NewMap();
    cGroup* const timers = map.GetGroup(gcMap::kTimers);
    gcTimer* const waiting = gcTimer::New(PoolOf(map), timers);
    gcTimer* const starting = gcTimer::New(PoolOf(map), timers);
    ASSERT_TRUE(timers->AddObject(waiting, cGUID(0x71, 1), false, true));
    ASSERT_TRUE(timers->AddObject(starting, cGUID(0x71, 2), false, true));
    starting->SetFlag(gcTimer::kFlag_InitiallyActive, true);
    cGroup* const triggers = map.GetGroup(gcMap::kTriggers);
    gcTrigger* const trigger = gcTrigger::New(PoolOf(map), triggers);
    ASSERT_TRUE(triggers->AddObject(trigger, cGUID(0x72, 1), false, true));
    gcTrigger::SetCurrentWorld(map.GetWorld());
    ASSERT_TRUE(gcViewport::ConstructAll());

    ASSERT_TRUE(map.AddToWorld());
    EXPECT_TRUE(map.IsAddedWorld());
    EXPECT_TRUE(starting->IsActive());
    EXPECT_FALSE(waiting->IsActive());
    EXPECT_TRUE(trigger->IsActive());
    EXPECT_EQ(trigger->GetVolume().GetWorld(), map.GetWorld());
    EXPECT_EQ(gcViewport::Get(0)->GetCamera().GetEngineCamera().GetWorld(), map.GetWorld());
    EXPECT_FALSE(map.AddToWorld());

    ASSERT_TRUE(map.RemoveFromWorld());
    EXPECT_FALSE(map.IsAddedWorld());
    EXPECT_FALSE(starting->IsActive());
    EXPECT_FALSE(starting->IsListed());
    EXPECT_FALSE(trigger->IsActive());
    EXPECT_FALSE(map.RemoveFromWorld());
    gcTrigger::SetCurrentWorld(nullptr);
}

// Outside a network game the map start opens no lobby; a quit request ends the loop before
// its first frame, and the map still ends with its events, leaving neither the running nor
// the lobby flag behind. Triggers join the map's world while it runs, and none after.
TEST_F(MapTest, ARunStartsAndEndsTheMapWithItsEventsAndNoLobbyOutsideANetworkGame)
{
    gcMap& map = NewMap();
    NameEventsOf(map);
    cQuitApp();
    s_worldAtStart = nullptr;
    s_bEnded = false;
    const cLogCallback previous = cLogSetCallback(&WatchRun, nullptr);
    map.Run();
    cLogSetCallback(previous, &m_log); // the fixture's capture
    EXPECT_EQ(s_worldAtStart, map.GetWorld());
    EXPECT_TRUE(s_bEnded);
    EXPECT_EQ(gcTrigger::GetCurrentWorld(), nullptr);
    EXPECT_FALSE(map.IsRunning());
    EXPECT_FALSE(map.IsInGameLobby());
    EXPECT_FALSE(map.IsAddedWorld());
}

// A map asked to exit before it starts runs no start event, but still its end.
TEST_F(MapTest, AMapExitingBeforeItsStartSkipsTheStartEvents)
{
    gcMap& map = NewMap();
    NameEventsOf(map);
    map.SetExit();
    map.Run();
    EXPECT_FALSE(m_log.Contains("Log: OnMapStarted"));
    EXPECT_TRUE(m_log.Contains("Log: OnMapEnded"));
}

// A hosted network game's map start waits in the lobby: the lobby flag holds while the
// game's lobby event runs and is gone once the start goes on.
TEST_F(MapTest, AHostedMapStartHoldsTheLobbyFlagOnlyWhileInTheLobby)
{
    gcMap& map = NewMap();
    gcEvent& lobby = m_game.GetEvent(gcGame::kOnInGameLobbyStarted);
    gcDoLog* const log = gcDoLog::New(cMemPool::GetPoolFromPtr(&lobby), &lobby);
    log->SetLogType(gcDoLog::kLogInfo);
    log->SetMessage("lobby");
    lobby.GetExpressions().AddExpression(log);
    const uint32_t previousState = g_NetState;
    g_NetState = kNetState_Networked | kNetState_Hosting;
    s_bLobbyAtEvent = false;
    const cLogCallback previous = cLogSetCallback(&WatchLobby, nullptr);
    map.OnMapStarted();
    cLogSetCallback(previous, &m_log);
    g_NetState = previousState;
    EXPECT_TRUE(s_bLobbyAtEvent);
    EXPECT_FALSE(map.IsInGameLobby());
}

// The shared and the local effects sequences start at the same state at every map start,
// whatever drew before or seeded them, in a network game or not: two runs of a map draw the
// same values.
TEST_F(MapTest, EveryStartBeginsTheRandomSequencesAtOneSeed)
{
    gcMap& map = NewMap();
    const uint32_t previousState = g_NetState;
    std::vector<uint32_t> firstDraws;
    for (const uint32_t netState : {0u, uint32_t(kNetState_LockStep)}) {
        for (const uint32_t before : {0xC0FFEEu, 77u}) {
            g_NetState = netState;
            cSetRandomSeed(before, before);
            cSetEffectRandomSeed(before, before);
            map.OnMapStarted();
            uint32_t seed = 0;
            uint32_t counter = 1;
            cGetRandomSeed(&seed, &counter);
            EXPECT_EQ(seed, gcMap::kStartRandomSeed);
            EXPECT_EQ(counter, 0u);
            const std::vector<uint32_t> draws {cRand(), cRand(), cEffectRand(), cEffectRand()};
            if (firstDraws.empty()) {
                firstDraws = draws;
            }
            EXPECT_EQ(draws, firstDraws);
            map.RemoveFromWorld();
        }
    }
    g_NetState = previousState;
}

TEST_F(MapTest, TheMapsRecordsStandInFourChainedGroupsWithTheirConditions)
{
    gcMap& map = NewMap(gcConfig::kWithRegions);
    map.AddRegionSetGroup(gcRegionSetGroup::New(PoolOf(map), &map));
    const cPropertyGroup* const groups = gcMap::Properties();
    EXPECT_EQ(map.GetProperties(), groups);
    std::vector<std::string> names;
    for (const cPropertyGroup* g = groups; g != gcRegionBase::Properties(); g = g->GetParent()) {
        ASSERT_NE(g, nullptr);
        names.insert(names.begin(), g->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"General", "Events", "Regions", "Groups"}));
    const cPropertyDesc* const initialSet = groups->FindProperty("Initial Region Set");
    const cPropertyDesc* const setGroups = groups->FindProperty("Region Set Groups");
    ASSERT_NE(initialSet, nullptr);
    ASSERT_NE(setGroups, nullptr);
    EXPECT_TRUE(initialSet->IsApplicable(map));
    EXPECT_TRUE(setGroups->IsApplicable(map));
    EXPECT_EQ(setGroups->GetCount(map), 1);
    cBase* event = nullptr;
    ASSERT_TRUE(groups->FindProperty("OnPlayerJoined")->GetValue(map, event));
    EXPECT_EQ(event, &map.GetEvent(gcMap::kOnPlayerJoined));
    cGroup* group = nullptr;
    ASSERT_TRUE(groups->FindProperty("Engine Resources")->GetValue(map, group, gcMap::kSkies));
    EXPECT_EQ(group, map.GetGroup(gcMap::kSkies));
    EXPECT_STREQ(groups->FindProperty("World Gravity")->GetDescription(), "World gravity for map");

    gcMap& bare = NewMap(gcConfig::kWithoutRegions);
    EXPECT_FALSE(initialSet->IsApplicable(bare));
    EXPECT_FALSE(setGroups->IsApplicable(bare));
}
