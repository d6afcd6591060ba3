/*
 * Checks the game object as data: what it writes and reads back, what its setters enforce, how its
 * groups, pools and properties are laid out, and how it loads maps and resolves system messages.
 * File tests build a source game, write it under the fixture's folder, then read the file into a
 * second game and compare. A table of stored events drives both the hand-built blocks of older
 * versions and what reading them must give. The current game, its game pool and the initial
 * regions are reached through static calls, so tests take what they need from one game before
 * asking for the next.
 */
#include "gcKernel/kernel/gcGame.h"
#include "gcKernel/script/gcStateMessages.h"

#include "GameTestSupport.h"

#include "gcKernel/kernel/gcPendingGroup.h"
#include "gcKernel/map/gcMap.h"
#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/gcEnumerationEntry.h"
#include "gcKernel/script/gcPropertyKind.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/sound/eLumoSoundMgr.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cNamed.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/object/cType.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

// The events in the order the file keeps them, with the first version that does: the file
// swaps two pairs against the object's order.
struct cStored {
    gcGame::gcEvents event;
    // Compared with the block's version both when writing and when checking, so a wrong number
    // here shifts the events that follow in the built file.
    unsigned int since;
};
// Row order is the order in which the events go into the block, so a new event belongs at its
// place in the file, not at the end by habit. The second number decides omission: a version 31
// block lacks the four events marked 32, 33 and 34, a version 33 block lacks only
// kOnNetworkConnectionEstablished, and a version 34 block has them all.
const cStored kFileOrder[] = {{gcGame::kOnGameStarted, 30}, {gcGame::kOnMapStarted, 30},
    {gcGame::kOnMapEnded, 30}, {gcGame::kOnUIFocusedChanged, 30}, {gcGame::kOnUIConfirm, 30},
    {gcGame::kOnUIBack, 30}, {gcGame::kOnControllerChanged, 30}, {gcGame::kOnControllerBatteryLow, 32},
    {gcGame::kOnPlayerAssigned, 30}, {gcGame::kOnGameCanSave, 30}, {gcGame::kOnGameSaved, 30},
    {gcGame::kOnGameRestored, 30}, {gcGame::kOnProfileReset, 30}, {gcGame::kOnConsoleUserChanged, 33},
    {gcGame::kOnConsoleUI, 33}, {gcGame::kOnStreamedCinematicCanPlay, 30},
    {gcGame::kOnStreamedCinematicPlayed, 30}, {gcGame::kOnStreamedCinematicStarted, 30},
    {gcGame::kOnStreamedCinematicEnding, 30}, {gcGame::kOnStreamedCinematicEnded, 30},
    {gcGame::kOnCinematicStarted, 30}, {gcGame::kOnCinematicEnding, 30}, {gcGame::kOnCinematicEnded, 30},
    {gcGame::kOnStreamedCinematicChained, 30}, {gcGame::kOnCinematicChained, 30},
    {gcGame::kOnCinematicVOStarted, 30}, {gcGame::kOnCinematicVOEnded, 30}, {gcGame::kOnInGameLobbyStarted, 30},
    {gcGame::kOnConnectionError, 30}, {gcGame::kOnLobbyNotification, 30}, {gcGame::kOnNetworkError, 30},
    {gcGame::kOnNetworkConnectionEstablished, 34}, {gcGame::kOnPlayerJoining, 30}, {gcGame::kOnPlayerLeft, 30},
    {gcGame::kOnPlayerJoined, 30}};

// The same number gives the same id each time, so a value read back can be compared with a freshly
// made one: Map(2) is the pair 0x4D02 and 1. Screens use another base and second part, so the two
// kinds cannot share an id by accident.
cGUIDT<gcMap> Map(unsigned int n)
{
    return cGUIDT<gcMap>(cGUID(0x4D00 + n, 1));
}
cGUIDT<gcLoadingScreen> Screen(unsigned int n)
{
    return cGUIDT<gcLoadingScreen>(cGUID(0x5300 + n, 2));
}

template <class T>
cArray<T> ListOf(std::initializer_list<T> values)
{
    cArray<T> list;
    // The list gets its full length before the loop assigns by index. An empty initializer list
    // leaves it at size 0 and the loop does nothing.
    list.SetSize(int(values.size()), {});
    int i = 0;
    for (const T& value : values) {
        list[i++] = value;
    }
    return list;
}

// The game's block as a file of an older version writes it, built field by field: the
// factory's part, no group slots, the lists, the handles (all empty), the settings, the
// events the version stores, no static effects.
void WriteOldBlock(cFile& file, const gcGame& game, unsigned int version)
{
    // The block lasts until the function returns, so whatever a caller writes next to the same
    // file lies after it, which the test of refused versions relies on.
    cWriteBlock block(file, version);
    // The qualified name calls the factory's own Write without virtual dispatch. A plain call
    // could reach the game's override and put a whole block of the current version inside this
    // one.
    game.cFactory::Write(file);
    block.Write(0u);
    game.GetMaps()->Write(block);
    game.GetInitialMap().Write(block);
    // Version 30 has no place for this screen. Writing it anyway would make a reader take its
    // bytes for the default loading screen and misread what follows.
    if (version >= 31) {
        game.GetGameLoadingScreen().Write(block);
    }
    game.GetDefaultLoadingScreen().Write(block);
    game.GetLoadingScreens()->Write(block);
    const cHandle empty;
    for (int i = 0; i < 2; ++i) {
        empty.Write(block); // system messages, connection errors
    }
    for (int i = 0; i < 2; ++i) {
        empty.Write(block); // a control's dialog, then its control
        block.Write(0u);
    }
    for (int i = 0; i < 5; ++i) {
        empty.Write(block); // four dialogs, the cursor
    }
    // The cast only gives access to the settings through a const game; the callers pass games that
    // are not const themselves. Settings and events are written to the file itself, in sequence
    // with the fields written through the block, so these calls cannot be moved without changing
    // the layout.
    const_cast<gcGame&>(game).GetSettings().Write(file);
    for (const cStored& stored : kFileOrder) {
        // An event newer than the version is left out entirely, with no placeholder, so the next
        // stored event takes its position.
        if (version >= stored.since) {
            game.GetEvent(stored.event).Write(file);
        }
    }
    cArray<cHandle>().Write(block);
}

} // namespace

// Every event carries its own name as text before saving, so two events swapped between the file's
// order and the object's show up as the wrong name in a slot, which a mere count would miss.
TEST_F(GameTest, WrittenAndReadBackKeepsListsAndEveryEventInItsSlot)
{
    gcGame& source = NewGame();
    NameEvents(source);
    source.SetMaps(ListOf({Map(1), Map(2), Map(3)}));
    source.SetInitialMap(Map(2));
    source.SetLoadingScreens(ListOf({Screen(1), Screen(2)}));
    source.SetDefaultLoadingScreen(Screen(2));
    // Screen(9) is not among the two listed screens, yet must come back as written: this field is
    // independent of the list, unlike the default loading screen.
    source.SetGameLoadingScreen(Screen(9));
    const std::string path = GameFile(source);
    ASSERT_TRUE(source.Save());

    // The expected values are rebuilt from their numbers below, so nothing more is taken from the
    // source once the second game is asked for.
    gcGame& read = NewGame();
    ASSERT_TRUE(read.Load());
    ASSERT_EQ(read.GetMaps()->GetSize(), 3);
    EXPECT_EQ((*read.GetMaps())[2], Map(3));
    EXPECT_EQ(read.GetInitialMap(), Map(2));
    ASSERT_EQ(read.GetLoadingScreens()->GetSize(), 2);
    EXPECT_EQ(read.GetDefaultLoadingScreen(), Screen(2));
    EXPECT_EQ(read.GetGameLoadingScreen(), Screen(9));
    for (int i = 0; i < gcGame::kNumEvents; ++i) {
        EXPECT_EQ(EventText(read, i), gcGame::GetEventName(i)) << "event " << i;
    }
}

// Each version adds what the one before lacks; what a version lacks keeps its value.
TEST_F(GameTest, OlderVersionsReadWithoutTheFieldsTheyLack)
{
    for (unsigned int version = gcGame::kOldestVersion; version <= gcGame::kVersion; ++version) {
        SCOPED_TRACE(version);
        gcGame& source = NewGame();
        NameEvents(source);
        source.SetMaps(ListOf({Map(1)}));
        source.SetInitialMap(Map(1));
        source.SetGameLoadingScreen(Screen(7));
        const Bytes file = WriteDataFile(m_folder.Path("old.gam"), [&](cFile& f) { WriteOldBlock(f, source, version); });

        gcGame& read = NewGame();
        cFile in;
        ASSERT_TRUE(in.Open(m_folder.Path("old.gam").c_str()));
        // Read is called directly on the opened file because the old block lies under a name of
        // the test's choosing; Load would go to the game's own file.
        ASSERT_TRUE(read.Read(in, &gcGame::GetGamePool()));
        EXPECT_EQ(read.GetInitialMap(), Map(1));
        EXPECT_EQ(read.GetGameLoadingScreen().IsValid(), version >= 31);
        for (const cStored& stored : kFileOrder) {
            // Both sides are truth values. At version 32 kOnControllerBatteryLow must have text,
            // while kOnConsoleUI, stored since 33, must be empty. This tells whether an event was
            // read; that it landed in the right slot is checked by the round trip test.
            EXPECT_EQ(EventText(read, stored.event).empty(), version < stored.since) << stored.event;
        }
    }
}

TEST_F(GameTest, VersionsOutsideTheReadRangeFailAndSkipTheBlock)
{
    // These are the numbers directly below and above the accepted range, so raising the current
    // version means moving the upper one too.
    for (const unsigned int version : {29u, 35u}) {
        SCOPED_TRACE(version);
        gcGame& source = NewGame();
        source.SetMaps(ListOf({Map(1)}));
        WriteDataFile(m_folder.Path("bad.gam"), [&](cFile& f) {
            WriteOldBlock(f, source, version);
            // A second block with a known number follows the refused one. It can be read back only
            // if the failed Read left the file at the end of the first block, not somewhere within
            // it.
            cWriteBlock after(f, 1);
            after.Write(0x5AFE);
        });
        gcGame& read = NewGame();
        cFile in;
        ASSERT_TRUE(in.Open(m_folder.Path("bad.gam").c_str()));
        EXPECT_FALSE(read.Read(in, &gcGame::GetGamePool()));
        // The block does hold one map, so an empty list shows that the refusal came before the
        // lists were taken over.
        EXPECT_EQ(read.GetMaps()->GetSize(), 0);
        cReadBlock after(in, 1, false);
        int sentinel = 0;
        after.Read(sentinel);
        EXPECT_EQ(sentinel, 0x5AFE);
    }
}

// The slots keep their group classes' ids, built or not, so stored group lists line up.
TEST_F(GameTest, EverySlotHasAGroupOfItsClassManagingItsType)
{
    struct cSlot {
        gcGame::gcGroups slot;
        unsigned int groupId;
        // Null means that the slot's folder is not checked, not that the group must have none.
        const char* folder;
    };
    const cSlot slots[] = {{gcGame::kTextures, 11, nullptr}, {gcGame::kFunctions, 117, nullptr},
        {gcGame::kDialogs, 139, "Dialogs"}, {gcGame::kExternalVariables, 359, nullptr},
        {gcGame::kCameraEffects, 433, "CameraEffects"}, {gcGame::kTableTemplates, 535, nullptr},
        {gcGame::kExternalCinematics, 522, "Cinematics"}, {gcGame::kCustomAnimations, 407, nullptr},
        {gcGame::kEntityTemplates, 143, nullptr}, {gcGame::kLensFlares, 412, nullptr},
        {gcGame::kCustomAttacks, 462, nullptr}, {gcGame::kSurfacePropertyTables, 697, nullptr},
        {gcGame::kFireControllerTemplates, 620, "FireControllerTemplates"},
        {gcGame::kFlammableMaterials, 622, "FlammableMaterials"}, {gcGame::kFlameTemplates, 624, "FlameTemplates"}};
    const gcGame& game = NewGame();
    for (int i = 0; i < gcGame::kNumGroups; ++i) {
        // A null slot stops the test here, before the next line follows the pointer to ask for its
        // owner.
        ASSERT_NE(game.GetGroup(i), nullptr) << i;
        EXPECT_EQ(game.GetGroup(i)->GetOwner(), &game);
    }
    for (const cSlot& slot : slots) {
        SCOPED_TRACE(slot.slot);
        const cGroup* const group = game.GetGroup(slot.slot);
        EXPECT_EQ(group->GetType()->GetTypeId(), slot.groupId);
        EXPECT_TRUE(group->GetType()->IsDerivedFrom(cGroup::Type()));
        if (slot.folder != nullptr) {
            EXPECT_STREQ(group->GetDataDirectory(), slot.folder);
        }
    }
    EXPECT_TRUE(game.GetGroup(gcGame::kExternalVariables)->IsForceRefed());
    // One below the first slot and one past the last give null, so a caller may test the result
    // instead of the index.
    EXPECT_EQ(game.GetGroup(-1), nullptr);
    EXPECT_EQ(game.GetGroup(gcGame::kNumGroups), nullptr);
}

TEST_F(GameTest, GroupsTableListsEverySlotOnceInTheEditorsOrder)
{
    const cEnum* const groups = gcGame::GetGroupsEnum();
    EXPECT_STREQ(groups->GetFirst()->GetName(), "External Variables");
    bool seen[gcGame::kNumGroups] = {};
    int count = 0;
    for (const cEnum::cEntry* entry = groups->GetFirst(); entry != nullptr; entry = entry->GetNext()) {
        // Both range checks must stop the test, since the value is used next as an index into the
        // array of seen slots.
        ASSERT_GE(entry->GetValue(), 0);
        ASSERT_LT(entry->GetValue(), gcGame::kNumGroups);
        EXPECT_FALSE(seen[entry->GetValue()]) << entry->GetName();
        seen[entry->GetValue()] = true;
        ++count;
    }
    // With values in range and none repeated, a count equal to the number of slots proves that no
    // slot is missing from the table.
    EXPECT_EQ(count, gcGame::kNumGroups);
    EXPECT_EQ(groups->FindByName("Flame Templates")->GetValue(), gcGame::kFlameTemplates);
    EXPECT_EQ(groups->FindByName("Dialogs")->GetValue(), gcGame::kDialogs);
}

TEST_F(GameTest, TheGameIsTheOneInstanceWithItsNameAndGUID)
{
    gcGame& game = NewGame();
    EXPECT_EQ(gcGame::Get(), &game);
    EXPECT_EQ(game.GetGUID(), gcGame::kGUID);
    char name[64] = {};
    game.GetName(name);
    EXPECT_STREQ(name, "Game");
    EXPECT_EQ(gcGame::GetGamePool().GetFactory(), &game);
    // Deleting the object directly must also clear the pointer that Get returns, or later callers
    // would reach a destroyed game.
    delete &game;
    EXPECT_EQ(gcGame::Get(), nullptr);
}

// After the factory's walk the visit takes the events in the object's order (not the
// file's), and the settings last.
TEST_F(GameTest, TheVisitTakesTheEventsInTheirOrderAndTheSettingsLast)
{
    gcGame& game = NewGame();
    std::vector<cBase*> expected;
    for (int i = 0; i < gcGame::kNumEvents; ++i) {
        expected.push_back(&game.GetEvent(static_cast<gcGame::gcEvents>(i)));
    }
    expected.push_back(&game.GetSettings());
    std::vector<cBase*> visited;
    // The lambda captures nothing, so that it can be passed as a plain function; the vector it
    // fills travels through the context pointer instead.
    game.VisitReferences(0, nullptr, [](cBase*, cBase* object, void* context) {
        static_cast<std::vector<cBase*>*>(context)->push_back(object);
    }, &visited, 0);
    std::vector<cBase*> own;
    // The visit also reports objects of the factory, so the game's own are picked out in the order
    // they came. Comparing whole vectors then catches a missing object, a wrong order and one
    // visited twice.
    for (cBase* object : visited) {
        if (std::find(expected.begin(), expected.end(), object) != expected.end()) {
            own.push_back(object);
        }
    }
    EXPECT_EQ(own, expected);
}

TEST_F(GameTest, NextMapKeepsAGivenInstanceIdAndDrawsAnOddOneForZero)
{
    gcGame& game = NewGame();
    const cGUIDT<gcRegion> regions[2] = {cGUIDT<gcRegion>(cGUID(3, 4)), {}};
    // The id 0x1234 is even on purpose: it must be kept as given, without the low bit that drawn
    // ids carry.
    game.SetNextMapToLoad(Map(1), Screen(1), regions, 0x1234);
    EXPECT_EQ(game.GetMapInstanceIdToLoad(), 0x1234u);
    EXPECT_EQ(game.GetMapToLoad(), Map(1));
    EXPECT_EQ(game.GetLoadingScreenToLoad(), Screen(1));
    EXPECT_EQ(gcGame::GetInitialRegion(0), regions[0]);
    // One draw could be odd by luck. If the low bit were left to an even chance, eight odd ids in
    // a row would come up about once in 256 runs. An odd id also cannot be 0, the value that asks
    // for a draw.
    for (int i = 0; i < 8; ++i) {
        game.SetNextMapToLoad(Map(2), {}, nullptr, 0);
        EXPECT_EQ(game.GetMapInstanceIdToLoad() & 1u, 1u);
    }
    // Passing null for the regions clears the one set by the first call, so a new map does not
    // inherit the start region of the last request.
    EXPECT_FALSE(gcGame::GetInitialRegion(0).IsValid());

    game.SetNextMapToLoadRegionSetIndex(Map(3), {}, -1, 0);
    EXPECT_EQ(game.GetMapInstanceIdToLoad() & 1u, 1u);
    EXPECT_EQ(gcGame::GetInitialRegionSetGroup(), -1);
    EXPECT_EQ(gcGame::GetInitialRegionSetIndex(), 0);
}

TEST_F(GameTest, EditingAListEmptiesTheValueItNoLongerHolds)
{
    struct cCase {
        // The numbers stay valid as long as the case table does, because initializing the table in
        // place extends the life of the arrays behind these lists. A copy of a case kept beyond
        // the table would refer to arrays that are gone.
        std::initializer_list<unsigned int> list;
        unsigned int chosen;
        bool kept;
    };
    const cCase cases[] = {{{1, 2, 3}, 1, true}, {{1, 2, 3}, 3, true}, {{2, 3}, 1, false}, {{}, 1, false}};
    gcGame& game = NewGame();
    for (const cCase& c : cases) {
        cArray<cGUIDT<gcMap>> maps;
        cArray<cGUIDT<gcLoadingScreen>> screens;
        maps.SetSize(int(c.list.size()), {});
        screens.SetSize(int(c.list.size()), {});
        int i = 0;
        for (const unsigned int n : c.list) {
            maps[i] = Map(n);
            screens[i++] = Screen(n);
        }
        // The value is chosen before the list is set. In the first case the game has no maps yet,
        // and Map(1) still survives, so the setter accepts an unlisted map and it is setting the
        // list that drops it.
        game.SetInitialMap(Map(c.chosen));
        game.SetMaps(maps);
        EXPECT_EQ(game.GetInitialMap().IsValid(), c.kept);
        game.SetDefaultLoadingScreen(Screen(c.chosen));
        game.SetLoadingScreens(screens);
        EXPECT_EQ(game.GetDefaultLoadingScreen().IsValid(), c.kept);
    }
}

TEST_F(GameTest, MapIndexIsMinusOneForAnInvalidOrUnlistedMap)
{
    gcGame& game = NewGame();
    game.SetMaps(ListOf({Map(1), Map(2), Map(1)}));
    // Map(1) stands at 0 and at 2; the first position is the answer.
    EXPECT_EQ(game.GetMapIndex(Map(1)), 0);
    EXPECT_EQ(game.GetMapIndex(Map(2)), 1);
    EXPECT_EQ(game.GetMapIndex(Map(9)), -1);
    EXPECT_EQ(game.GetMapIndex({}), -1);
}

TEST_F(GameTest, CinematicPoolsShareTheLoadingPoolsHalvesAndStartDisabled)
{
    gcGame& game = NewGame();
    const cMemAllocator& loading = *game.GetLoadingPool().GetAllocator();
    // Without memory behind the loading pool the address comparison below would prove nothing.
    ASSERT_NE(loading.GetStart(), nullptr);
    for (int i = 0; i < gcGame::kNumCinematicBuffers; ++i) {
        const cMemAllocator& cinematic = *game.GetCinematicPool(i).GetAllocator();
        // Buffer 0 starts where the loading pool does and buffer 1 half its size further on: for 8
        // MB, at 4 MB. Since they use the same memory, objects living in both would overwrite one
        // another, hence the checks that the cinematic pools start disabled and the loading pool
        // enabled.
        EXPECT_EQ(cinematic.GetStart(),
                  static_cast<const char*>(loading.GetStart()) + i * (loading.GetAllocatedSize() / 2));
        EXPECT_FALSE(cinematic.IsEnabled());
    }
    EXPECT_TRUE(loading.IsEnabled());
    EXPECT_STREQ(game.GetCinematicPool(1).GetName(), "Cinematic[1]");
}

// The pools that hold objects name their video and audio companions.
TEST_F(GameTest, ObjectPoolsNameTheirVideoAndAudioPools)
{
    gcGame& game = NewGame();
    struct tCase {
        cMemPool* pool;
        const char* video;
        const char* audio;
    };
    const tCase cases[] = {{&gcGame::GetGamePool(), "Game Video", "Game Audio"},
        {&game.GetLoadingPool(), "Loading/Cinematic Video", "Loading/Cinematic Audio"},
        {&game.GetCinematicPool(1), "CinematicVideo[1]", "CinematicAudio[1]"}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.pool->GetName());
        void* video = nullptr;
        void* audio = nullptr;
        // A pool without the value would leave the pointer null, so the test stops before the
        // names are read through it.
        ASSERT_TRUE(c.pool->GetValue(eVideo::GetVideoPoolId(), &video));
        ASSERT_TRUE(c.pool->GetValue(eLumoSoundMgr::GetAudioPoolId(), &audio));
        EXPECT_STREQ(static_cast<cMemPool*>(video)->GetName(), c.video);
        EXPECT_STREQ(static_cast<cMemPool*>(audio)->GetName(), c.audio);
    }
}

// A map without its file does not load and leaves no map; one with a file loads, and asking
// for the current map again gives it without reading it anew.
TEST_F(GameTest, MapsLoadFromTheirFilesAndTheCurrentOneIsKept)
{
    gcGame& game = NewGame();
    EXPECT_EQ(game.LoadMap(Map(1), true), nullptr);
    EXPECT_TRUE(m_log.Contains("did not load"));
    EXPECT_EQ(gcMap::Get(), nullptr);
    gcMap* const created = game.CreateMap(Map(2), gcConfig::kWithoutRegions);
    ASSERT_NE(created, nullptr);
    cStr name;
    created->GetFilename(&name);
    // The map's folder is made first, since saving needs a place to create the file in.
    std::filesystem::create_directories(std::filesystem::path(name.Get()).parent_path());
    ASSERT_TRUE(created->Save());
    // The saved map is deleted so that the next load has to go to the file; while it was current,
    // asking for it would simply give it back.
    gcGame::DeleteMap();
    gcMap* const loaded = game.LoadMap(Map(2), true);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsLoaded());
    EXPECT_EQ(game.LoadMap(Map(2), true), loaded);
    EXPECT_EQ(game.PlayMovie("Attract", true, nullptr, cHandle(), 0.0f), gcGame::kMovieNotPlayed);
}

TEST_F(GameTest, SystemMessagesResolveFromTheGamesEnumerationOrToAnEmptyPair)
{
    gcGame& game = NewGame();
    // With no enumeration named yet, the answer is an empty pair rather than a failure.
    EXPECT_EQ(game.GetSystemMessage(2), gcEnumEntryRef());

    cObject* const object = game.CreateObject(gcEnumeration::Type(), cGUID(5, 5), false, 0, false);
    ASSERT_NE(object, nullptr);
    gcEnumeration& messages = static_cast<gcEnumeration&>(*object);
    gcEnumEntryRef added[3];
    for (gcEnumEntryRef& ref : added) {
        // The entry is made in the pool that holds its enumeration, and AddNew fills in the
        // reference that the later checks compare with.
        messages.AddNew(gcEnumerationEntry::New(cMemPool::GetPoolFromPtr(&messages), &messages), &ref);
    }
    game.SetSystemMessages(cHandleT<gcEnumeration>(&messages));
    const gcEnumEntryRef entry = game.GetSystemMessage(2);
    // A message's number is the position of its entry: number 2 is the third one added.
    EXPECT_EQ(entry, added[2]);
    EXPECT_EQ(entry.handle.Get(), &messages);
    // Every send of a system message by number takes the running game's entries.
    EXPECT_EQ(gcStateMessages::GetSystemMessage(gcStateMessages::gcSystemMessage(2)), added[2]);
    EXPECT_EQ(gcStateMessages::FindSystemMessage(added[2]), 2);

    // An enumeration set beside the game's holds system messages only while the game names
    // none that resolves; a third one's entries never are.
    const auto list = [&game](uint32_t guid, gcEnumEntryRef (&entries)[3]) {
        cObject* const made = game.CreateObject(gcEnumeration::Type(), cGUID(5, guid), false, 0, false);
        gcEnumeration* const enumeration = static_cast<gcEnumeration*>(made);
        for (gcEnumEntryRef& ref : entries) {
            enumeration->AddNew(gcEnumerationEntry::New(cMemPool::GetPoolFromPtr(made), enumeration), &ref);
        }
        return enumeration;
    };
    gcEnumEntryRef set[3];
    gcEnumEntryRef other[3];
    gcEnumeration* const setList = list(6, set);
    list(7, other);
    gcStateMessages::SetEnumeration(cHandleT<gcEnumeration>(setList));
    EXPECT_EQ(gcStateMessages::FindSystemMessage(set[2]), -1) << "the game names its own";
    EXPECT_EQ(gcStateMessages::FindSystemMessage(other[2]), -1);
    // Clearing the game's own enumeration reverses the answers: set[2] goes from -1 to 2, and
    // added[2] from 2 to -1.
    game.SetSystemMessages(cHandleT<gcEnumeration>());
    EXPECT_EQ(gcStateMessages::FindSystemMessage(set[2]), 2) << "the game names none";
    EXPECT_EQ(gcStateMessages::FindSystemMessage(added[2]), -1);
    EXPECT_EQ(gcStateMessages::FindSystemMessage(other[2]), -1);
    // This setting is made through a static call and not on the game, so it is emptied here
    // instead of being left to refer to an enumeration of this test.
    gcStateMessages::SetEnumeration({});
}

TEST_F(GameTest, PropertiesStandInSixChainedGroupsInTheEditorsOrder)
{
    using tNames = std::vector<std::string>;
    const std::pair<std::string, tNames> expected[] = {
        {"General", {"Initial Map", "Maps", "Groups"}},
        {"Events", {"OnGameStarted", "OnMapStarted", "OnMapEnded", "OnUIFocusedChanged", "OnUIConfirm", "OnUIBack",
                       "OnControllerChanged", "OnControllerBatteryLow", "OnPlayerJoining", "OnPlayerJoined",
                       "OnPlayerLeft", "OnPlayerAssigned", "OnGameCanSave", "OnGameSaved", "OnGameRestored",
                       "OnProfileReset", "OnConsoleUserChanged", "OnConsoleUI"}},
        {"Network Events", {"OnInGameLobbyStarted", "OnConnectionError", "OnLobbyNotification", "OnNetworkError",
                               "OnNetworkConnectionEstablished"}},
        {"Cinematic", {"VO Control", "Streamed VO Control", "OnCinematicStarted", "OnCinematicEnding",
                          "OnCinematicEnded", "OnCinematicChained", "OnStreamedCinematicCanPlay",
                          "OnStreamedCinematicPlayed", "OnStreamedCinematicStarted", "OnStreamedCinematicEnding",
                          "OnStreamedCinematicEnded", "OnStreamedCinematicChained", "OnCinematicVOStarted",
                          "OnCinematicVOEnded"}},
        {"Configuration", {"Game Settings", "Static Effects", "System Messages", "Connection Errors",
                              "File I/O Error Dialog", "Region Load Dialog", "Game Restore Dialog",
                              "Cinematic Skip Dialog", "Default Mouse Cursor"}},
        {"Loading Screens", {"Game Loading Screen", "Default Loading Screen", "Loading Screens"}},
    };
    std::vector<std::pair<std::string, tNames>> groups;
    // Properties returns the last group and each parent is the one before it, so the walk runs
    // backwards. A chain that ended without meeting the name's group would reach null and stop at
    // the assertion.
    for (const cPropertyGroup* g = gcGame::Properties(); g != cNamed::Properties(); g = g->GetParent()) {
        ASSERT_NE(g, nullptr) << "the first group is chained to the name's";
        tNames records;
        for (const cPropertyDesc* d = g->GetFirst(); d != nullptr; d = d->GetNext()) {
            records.emplace_back(d->GetName());
        }
        // Inserting at the front turns the backward walk round, so "General" comes first as in the
        // expected table.
        groups.insert(groups.begin(), {g->GetName(), records});
    }
    ASSERT_EQ(groups.size(), std::size(expected));
    for (size_t i = 0; i < groups.size(); ++i) {
        EXPECT_EQ(groups[i], expected[i]);
    }
}

TEST_F(GameTest, PropertiesReachTheGamesFieldsWithTheirKindsAndRules)
{
    gcGame& game = NewGame();
    const cPropertyGroup* const groups = game.GetProperties();
    ASSERT_EQ(groups, gcGame::Properties());
    struct tKind {
        const char* name;
        cPropertyKind kind;
    };
    const tKind kinds[] = {{"Initial Map", gcPropertyKind_Map}, {"Maps", gcPropertyKind_Map},
        {"OnNetworkError", gcPropertyKind_Event}, {"VO Control", gcPropertyKind_VoiceOverControl},
        {"Game Settings", gcPropertyKind_GameSettings}, {"System Messages", gcPropertyKind_Enumeration},
        {"Region Load Dialog", gcPropertyKind_Dialog}, {"Loading Screens", gcPropertyKind_LoadingScreen}};
    for (const tKind& k : kinds) {
        const cPropertyDesc* const record = groups->FindProperty(k.name);
        ASSERT_NE(record, nullptr) << k.name;
        EXPECT_EQ(record->GetKind(), k.kind) << k.name;
    }
    EXPECT_STREQ(groups->FindProperty("OnConsoleUI")->GetDescription(), "Applied when a console UI element is shown/hidden");
    cBase* event = nullptr;
    ASSERT_TRUE(groups->FindProperty("OnNetworkError")->GetValue(game, event));
    // The record must give the address of the game's own event, not a copy, or edits made through
    // it would be lost.
    EXPECT_EQ(event, &game.GetEvent(gcGame::kOnNetworkError));
    cGroup* group = nullptr;
    // "Groups" is a list, so the last argument picks the element, here by slot number.
    ASSERT_TRUE(groups->FindProperty("Groups")->GetValue(game, group, gcGame::kDialogs));
    EXPECT_EQ(group, game.GetGroup(gcGame::kDialogs));

    // "Initial Map" offers the listed maps but the current one; the game's own screen is the
    // one "Game Loading Screen" offers.
    game.SetMaps(ListOf({Map(1), Map(2), Map(3)}));
    game.SetInitialMap(Map(2));
    char buffers[4][cPropertyListParams::kLabelSize] = {};
    char* names[4] = {buffers[0], buffers[1], buffers[2], buffers[3]};
    char text[cGUID::kTextLength + 1];
    // Three maps are listed and Map(2) is the current one, which leaves 1 and 3. The caller
    // supplies the label buffers, and four of them are enough for any list used here.
    ASSERT_EQ(groups->FindProperty("Initial Map")->BuildChoices(game, names), 2);
    EXPECT_STREQ(names[0], Map(1).GetText(text));
    EXPECT_STREQ(names[1], Map(3).GetText(text));
    ASSERT_EQ(groups->FindProperty("Game Loading Screen")->BuildChoices(game, names), 1);
    EXPECT_STREQ(names[0], gcGame::kGUID.GetText(text));

    // Editing a list through its record empties the value it no longer holds.
    const cPropertyDesc* const maps = groups->FindProperty("Maps");
    // Index 1 is Map(2), the initial map. Its value is checked after the change has been notified,
    // the order an edit through a record follows.
    ASSERT_TRUE(maps->RemoveElement(game, 1));
    maps->NotifyChanged(game);
    EXPECT_FALSE(game.GetInitialMap().IsValid());
    game.SetLoadingScreens(ListOf({Screen(1)}));
    game.SetDefaultLoadingScreen(Screen(1));
    const cPropertyDesc* const screens = groups->FindProperty("Loading Screens");
    // Replacing the element keeps the list at one entry, so the default screen must be dropped
    // because Screen(1) is no longer in the list, not because the list got shorter.
    ASSERT_TRUE(screens->SetValue(game, Screen(2), 0));
    screens->NotifyChanged(game);
    EXPECT_FALSE(game.GetDefaultLoadingScreen().IsValid());
}
