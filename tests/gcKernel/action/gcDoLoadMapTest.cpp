// Load Map and Load Region Set: what each action asks of the game and the running map, the
// requests refused (an index outside its list, a map-changing action naming no map, a pure
// network client), the listing and the blocks of every version read.

#include "../map/RegionTestSupport.h"

#include "gcKernel/action/gcDoLoadMap.h"
#include "gcKernel/action/gcDoLoadRegionSet.h"
#include "gcKernel/net/gcNetState.h"
#include "gcKernel/script/gcText.h"
#include "gcKernel/ui/gcLoadingScreen.h"
#include "gcKernel/value/gcValNumber.h"

#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The game gets a list of two maps and a list of two loading screens, and the tests compare what
// an action left in m_game and m_map. One Load Map and one Load Region Set exist at a time; the
// fixture owns both.
class gcDoLoadMapTest : public RegionTest {
protected:
    static constexpr cGUIDT<gcMap> kFront {cGUID(0x4D, 1)}; // the running map
    static constexpr cGUIDT<gcMap> kPlay {cGUID(0x4D, 2)};
    static constexpr cGUIDT<gcLoadingScreen> kScreen0 {cGUID(0x15, 1)};
    static constexpr cGUIDT<gcLoadingScreen> kScreen1 {cGUID(0x15, 2)};

    // SetSize fills the new entries with the given GUID and slot 1 is then replaced, so index 0 is
    // kFront or kScreen0 and index 1 is kPlay or kScreen1. Both lists have length 2, which makes 2
    // the first index refused.
    gcDoLoadMapTest()
    {
        cArray<cGUIDT<gcMap>> maps;
        maps.SetSize(2, kFront);
        maps[1] = kPlay;
        m_game.SetMaps(maps);
        m_game.SetInitialMap(kFront);
        cArray<cGUIDT<gcLoadingScreen>> screens;
        screens.SetSize(2, kScreen0);
        screens[1] = kScreen1;
        m_game.SetLoadingScreens(screens);
    }
    // The actions come from m_pool, and members are destroyed only after this body, so the pool
    // still exists while they are deleted. Either pointer may be null, which delete accepts.
    ~gcDoLoadMapTest() override
    {
        delete m_load;
        delete m_regions;
        g_NetState = m_savedNetState;
    }

    gcValNumber* Number(float value) { return gcValNumber::Make(&m_pool, value); }

    // A Load Map of action taking map and loading screen from the lists by index.
    gcDoLoadMap& ByIndex(gcDoLoadMap::gcLoadMapAction action, float map, float screen)
    {
        // The previous action is destroyed here, so a reference from an earlier call must not be
        // used after the next one.
        delete m_load;
        m_load = gcDoLoadMap::New(&m_pool, nullptr);
        m_load->SetAction(action);
        m_load->SetMapByIndex(true);
        m_load->GetMapIndex() = Number(map);
        m_load->SetLoadingScreenByIndex(true);
        m_load->GetLoadingScreenIndex() = Number(screen);
        return *m_load;
    }

    // Replaces the held action as ByIndex does, but leaves the new one with its defaults for the
    // test to fill in.
    gcDoLoadRegionSet& Regions()
    {
        delete m_regions;
        m_regions = gcDoLoadRegionSet::New(&m_pool, nullptr);
        return *m_regions;
    }

    // The listing goes into a local buffer and is copied into the string on return, so nothing
    // points at the buffer afterwards.
    static std::string Text(const gcExpression& expression)
    {
        char buffer[512] = {};
        gcText text(buffer, sizeof(buffer));
        expression.GetText(text);
        return buffer;
    }

    cDynamicMemPool m_pool {"Load Map", 256 * 1024, 0};
    gcDoLoadMap* m_load = nullptr;
    gcDoLoadRegionSet* m_regions = nullptr;
    // Taken when the fixture is built, because one test turns the game into a network client and
    // the global would otherwise stay that way.
    const uint32_t m_savedNetState = g_NetState;
};

// Map index 1 and screen index 1 are given to every action, so the table shows which of them is
// used. Reload takes the running map and kExitToInitialMap the initial one, both kFront, while the
// screen index still counts. kExitCurrentMap requests nothing and just ends the map.
TEST_F(gcDoLoadMapTest, EachActionSetsTheMapToLoadAndEndsTheMapAsItSays)
{
    struct tCase {
        gcDoLoadMap::gcLoadMapAction action;
        cGUIDT<gcMap> mapToLoad;
        cGUIDT<gcLoadingScreen> screenToLoad;
        bool exits;
    } const cases[] = {
        {gcDoLoadMap::kSetNextMapAndExit, kPlay, kScreen1, true},
        {gcDoLoadMap::kSetNextMapToLoad, kPlay, kScreen1, false},
        {gcDoLoadMap::kReloadCurrentMap, kFront, kScreen1, true},
        {gcDoLoadMap::kExitCurrentMap, {}, {}, true},
        {gcDoLoadMap::kExitToInitialMap, kFront, kScreen1, true},
    };
    for (const tCase& c : cases) {
        // The request is emptied for each case because asking for the map already requested is
        // passed over, as the next test shows: the second row wants kPlay just after the first
        // requested it. The exiting flag is cleared for the same reason, since the map is shared.
        m_game.SetNextMapToLoad({}, {}, nullptr, 0);
        m_map.SetFlag(gcMap::kFlag_Exiting, false);
        gcDoLoadMap& load = ByIndex(c.action, 1.0f, 1.0f);
        load.GetRegionSetGroup() = Number(2.0f);
        EXPECT_EQ(load.Evaluate(), 1.0f) << c.action;
        EXPECT_EQ(m_game.GetMapToLoad(), c.mapToLoad) << c.action;
        EXPECT_EQ(m_game.GetLoadingScreenToLoad(), c.screenToLoad) << c.action;
        EXPECT_EQ(m_map.IsExiting(), c.exits) << c.action;
    }
    // The group is evaluated and handed on as 2, whereas the region-set index was never given and
    // arrives as -1.
    ByIndex(gcDoLoadMap::kSetNextMapToLoad, 1.0f, 0.0f).GetRegionSetGroup() = Number(2.0f);
    m_game.SetNextMapToLoad({}, {}, nullptr, 0);
    EXPECT_EQ(m_load->Evaluate(), 1.0f);
    EXPECT_EQ(gcGame::GetInitialRegionSetGroup(), 2);
    EXPECT_EQ(gcGame::GetInitialRegionSetIndex(), -1) << "an empty index is the map's own choice";
}

// The request already names kPlay, so the action answers 1 and does nothing more. It asks for
// screen 1, yet kScreen0 and the instance id remain, and the running map does not exit although
// the action is one that ends it.
TEST_F(gcDoLoadMapTest, TheMapAlreadyToLoadIsLeftAsItIsAndTheMapGoesOn)
{
    m_game.SetNextMapToLoad(kPlay, kScreen0, nullptr, 0x1235);
    EXPECT_EQ(ByIndex(gcDoLoadMap::kSetNextMapAndExit, 1.0f, 1.0f).Evaluate(), 1.0f);
    EXPECT_EQ(m_game.GetLoadingScreenToLoad(), kScreen0);
    EXPECT_EQ(m_game.GetMapInstanceIdToLoad(), 0x1235u);
    EXPECT_FALSE(m_map.IsExiting());
}

TEST_F(gcDoLoadMapTest, RefusedRequestsAnswerZeroAndChangeNothing)
{
    // Starts from a request with known values, so that a cleared request and a replaced one both
    // differ from an untouched one. The action must answer 0 and must not start the exit either.
    const auto refuses = [&](gcDoLoadMap& load, const char* why) {
        m_game.SetNextMapToLoad(kFront, kScreen0, nullptr, 0x77);
        EXPECT_EQ(load.Evaluate(), 0.0f) << why;
        EXPECT_EQ(m_game.GetMapToLoad(), kFront) << why;
        EXPECT_EQ(m_game.GetMapInstanceIdToLoad(), 0x77u) << why;
        EXPECT_FALSE(m_map.IsExiting()) << why;
    };
    refuses(ByIndex(gcDoLoadMap::kSetNextMapAndExit, 2.0f, 0.0f), "a map index equal to the list's length");
    refuses(ByIndex(gcDoLoadMap::kSetNextMapAndExit, -1.0f, 0.0f), "a negative map index");
    // A reload does not take its map from the list, so the screen index 2 is the only thing that
    // can be refused here.
    refuses(ByIndex(gcDoLoadMap::kReloadCurrentMap, 0.0f, 2.0f), "a loading-screen index past the list");
    // Without the index the action uses its own map GUID, which ByIndex never sets and which is
    // therefore empty.
    gcDoLoadMap& noMap = ByIndex(gcDoLoadMap::kSetNextMapAndExit, 0.0f, 0.0f);
    noMap.SetMapByIndex(false);
    refuses(noMap, "an empty map GUID would leave the game with no map");
    EXPECT_TRUE(m_log.Contains("names no map")) << "the refusal is logged";
    // The same action with map index 1 is accepted in the first test, so it is the network state
    // alone that refuses it here. The destructor puts the state back.
    g_NetState = kNetState_Networked | kNetState_Client;
    refuses(ByIndex(gcDoLoadMap::kSetNextMapAndExit, 1.0f, 0.0f), "a pure network client");
    EXPECT_EQ(Regions().Evaluate(), 0.0f);
    EXPECT_FALSE(gcDoLoadRegionSet::TellsClients());
}

TEST_F(gcDoLoadMapTest, AReloadWithNoScreenIndexKeepsTheScreenOfTheLastRequestAndNeedsAMap)
{
    m_game.SetNextMapToLoad(kPlay, kScreen1, nullptr, 0);
    gcDoLoadMap& load = ByIndex(gcDoLoadMap::kReloadCurrentMap, 0.0f, 0.0f);
    // The action still takes its screen by index, but the index is now empty. That must not count
    // as index 0, which would pick kScreen0.
    load.GetLoadingScreenIndex().Clear();
    EXPECT_EQ(load.Evaluate(), 1.0f);
    EXPECT_EQ(m_game.GetMapToLoad(), kFront);
    EXPECT_EQ(m_game.GetLoadingScreenToLoad(), kScreen1);
    // From here on there is no running map. Reloading and loading regions need one and answer 0,
    // whereas leaving the current map has nothing to do and answers 1.
    gcGame::DeleteMap();
    EXPECT_EQ(load.Evaluate(), 0.0f) << "no map to reload";
    // This call deletes the action that load refers to, so load must not be used below this line.
    EXPECT_EQ(ByIndex(gcDoLoadMap::kExitCurrentMap, 0.0f, 0.0f).Evaluate(), 1.0f) << "nothing to end";
    EXPECT_EQ(Regions().Evaluate(), 0.0f) << "no map to load regions into";
    EXPECT_EQ(Text(*m_regions), "LoadRegionSet( [???] ) // no loaded map");
}

// The answer follows what the map did with the set: 1 when it took it, 0 when the group and index
// or the id lead to no set.
TEST_F(gcDoLoadMapTest, LoadRegionSetHandsTheSetToTheMapAndAnswersWhetherItTookIt)
{
    AddRegionSets({{1, 2}, {3, 0}});
    gcDoLoadRegionSet& regions = Regions();
    regions.SetLoadByIndex(true);
    regions.GetRegionSetGroup() = Number(0.0f);
    // The index is truncated, not rounded: 1.9 becomes 1 and is accepted, while 2, which rounding
    // would give, is refused a few lines below.
    regions.GetRegionSetIndex() = Number(1.9f);
    EXPECT_TRUE(gcDoLoadRegionSet::TellsClients()) << "single play tells the clients it has";
    EXPECT_EQ(regions.Evaluate(), 1.0f);
    regions.GetRegionSetIndex() = Number(2.0f);
    EXPECT_EQ(regions.Evaluate(), 0.0f) << "no set there";
    // The same action now looks the set up by id. An id that no set has makes Evaluate answer 0
    // and lists as question marks.
    regions.SetLoadByIndex(false);
    regions.SetRegionSet(0xDEAD);
    EXPECT_EQ(regions.Evaluate(), 0.0f) << "no set has the id";
    EXPECT_EQ(Text(regions), "LoadRegionSet( [???] )");
    // By index the listing prints the two values without looking the set up, so index 2 appears
    // although no set is there.
    regions.SetLoadByIndex(true);
    EXPECT_EQ(Text(regions), "LoadRegionSet( 0.000, 2.000 )");
}

// One action is changed step by step, so each expected text depends on the operands left by the
// steps before it.
TEST_F(gcDoLoadMapTest, ListsThePartsEachActionUses)
{
    gcDoLoadMap& load = ByIndex(gcDoLoadMap::kSetNextMapAndExit, 1.0f, 0.0f);
    EXPECT_EQ(Text(load), "SetNextMapAndExit( 1.000, 0.000 )");
    load.GetRegionSetGroup() = Number(2.0f);
    load.GetRegionSetIndex() = Number(3.0f);
    EXPECT_EQ(Text(load), "SetNextMapAndExit( 1.000, 0.000, 2.000, 3.000 )");
    load.SetAction(gcDoLoadMap::kExitCurrentMap);
    EXPECT_EQ(Text(load), "ExitCurrentMap( 2.0003.000 )");
    load.GetRegionSetGroup().Clear();
    load.GetRegionSetIndex().Clear();
    EXPECT_EQ(Text(load), "ExitCurrentMap( )");
    // Only the loading screen is listed for a reload; the map index 1.000 is still set but plays
    // no part.
    load.SetAction(gcDoLoadMap::kReloadCurrentMap);
    EXPECT_EQ(Text(load), "ReloadCurrentMap( 0.000 )");
    // Only the five characters before the operands are compared. The question marks are escaped so
    // that they cannot form a trigraph with the parenthesis.
    load.SetAction(static_cast<gcDoLoadMap::gcLoadMapAction>(9));
    EXPECT_EQ(Text(load).substr(0, 5), "\?\?\?( ");
}

TEST_F(gcDoLoadMapTest, OlderBlocksReadWithTheirRegionDefaultsAndOthersFail)
{
    gcDoLoadMap& load = ByIndex(gcDoLoadMap::kSetNextMapToLoad, 1.0f, 0.0f);
    // Returns a writer for the given version. The version is captured by value because the inner
    // lambda runs after this one has returned; the action is captured by reference and lasts
    // through the test.
    const auto writeByHand = [&load](unsigned int version) {
        return [&load, version](cFile& file) {
            cWriteBlock block(file, version);
            // The qualified call bypasses the virtual Write and stores the base part alone; the
            // rest follows by hand in the stored order.
            load.gcAction::Write(file);
            block.Write(true);
            load.GetMapIndex().Write(block);
            load.GetMap().Write(block);
            block.Write(true);
            load.GetLoadingScreenIndex().Write(block);
            cGUIDT<gcLoadingScreen>().Write(block);
            block.Write(int32_t {gcDoLoadMap::kSetNextMapToLoad});
            // Only version 7 carries this expression. Any value would do, since the test checks
            // just whether one was read.
            if (version == 7) {
                load.GetMapIndex().Write(block); // the region-set index
            }
        };
    };
    // Neither version stores a region-set group, so both must read back with a group that
    // evaluates to 0. The index is empty after version 6 and present after version 7.
    for (const unsigned int version : {6u, 7u}) {
        gcDoLoadMap* const read = gcDoLoadMap::New(&m_pool, nullptr);
        ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("old.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        EXPECT_EQ(read->GetAction(), gcDoLoadMap::kSetNextMapToLoad);
        ASSERT_NE(read->GetRegionSetGroup().Get(), nullptr) << version;
        EXPECT_EQ(read->GetRegionSetGroup().Evaluate(), 0.0f);
        EXPECT_EQ(read->GetRegionSetIndex().Get() != nullptr, version == 7) << version;
        delete read;
    }
    // Both are written with exactly the layout of version 6, which does read, so the version
    // number alone causes the refusal.
    for (const unsigned int version : {5u, 9u}) {
        gcDoLoadMap* const read = gcDoLoadMap::New(&m_pool, nullptr);
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("other.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        delete read;
    }
}

TEST_F(gcDoLoadMapTest, ARegionSetBlockOfVersionFourKeepsLoadingById)
{
    gcDoLoadRegionSet& regions = Regions();
    regions.SetRegionSet(7);
    // Builds the writer for one version: group and index exist from version 4, the second flag
    // from version 5. The id 7 is stored in each of them.
    const auto writeByHand = [&regions](unsigned int version) {
        return [&regions, version](cFile& file) {
            cWriteBlock block(file, version);
            regions.gcAction::Write(file);
            block.Write(7u);
            if (version >= 4) {
                // The same unset index is written twice, once in the place of the group and once
                // in its own.
                regions.GetRegionSetIndex().Write(block);
                regions.GetRegionSetIndex().Write(block);
            }
            regions.GetOnPreRegionLoad().Write(file);
            regions.GetOnPostRegionLoad().Write(file);
            // Versions 3 and 4 store this one flag as true and still read back as loading by id.
            // Version 5 stores two and reads back as loading by index.
            block.Write(true);
            if (version >= 5) {
                block.Write(true);
            }
        };
    };
    for (const unsigned int version : {3u, 4u, 5u}) {
        gcDoLoadRegionSet* const read = gcDoLoadRegionSet::New(&m_pool, nullptr);
        ASSERT_TRUE(WriteThenReadInOuterBlock(m_folder.Path("set.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        EXPECT_EQ(read->GetLoadByIndex(), version == 5) << version;
        delete read;
    }
    // Version 2 is written like version 3 and version 6 like version 5, so again only the number
    // can be the reason for refusing them.
    for (const unsigned int version : {2u, 6u}) {
        gcDoLoadRegionSet* const read = gcDoLoadRegionSet::New(&m_pool, nullptr);
        EXPECT_FALSE(WriteThenReadInOuterBlock(m_folder.Path("bad.dat"), writeByHand(version),
            [&](cFile& file) { return read->Read(file, &m_pool); }))
            << version;
        delete read;
    }
}

} // namespace
