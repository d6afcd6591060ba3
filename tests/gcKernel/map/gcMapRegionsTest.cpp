// The map's region slots and the streaming of regions into them: the foreground operations,
// what a region references in the map's groups and what goes with it, the requests, the
// single-region path over frames and the two-region path in one call, queued and replaced
// requests, the bounded retry of a region that does not load, and the map's own load. These
// tests run under ThreadSanitizer too: the loader reads regions into the slots' pools while
// the main thread polls.

#include "RegionTestSupport.h"

#include "gcKernel/script/gcConstant.h"

#include "eRuntime/system/eConfigBase.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/memory/cDynamicMemPool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class gcMapRegionsTest : public RegionTest {
protected:
    // A running map's: out of its initial load. Regions 1 to 6 are written; the sets are
    // {1, 2}, {1, 3}, {3, 4}, {1, 4}, {1, 5}, {7, 0}, {6, 0} (region 7 has no file).
    gcMapRegionsTest()
    {
        m_map.SetFlag(gcMap::kFlag_InitialLoad, false);
        WriteRegions({1, 2, 3, 4, 5, 6});
        AddRegionSets({{1, 2}, {1, 3}, {3, 4}, {1, 4}, {1, 5}, {7, 0}, {6, 0}});
        Say(*m_pre, "pre");
        Say(*m_post, "post");
    }
    ~gcMapRegionsTest() override
    {
        delete m_pre;
        delete m_post;
    }

    enum tSet : int { k12, k13, k34, k14, k15, k7, k6 };

    // Set {1, 2} in slots 0 and 1 and in the world.
    void StartWithOneAndTwo()
    {
        m_map.LoadRegionSet(0, k12);
        ASSERT_EQ(Slots(), std::make_pair(1u, 2u));
        ASSERT_TRUE(m_map.AddToWorld());
    }

    bool Request(tSet set, bool foreground = false, bool reloadAll = false)
    {
        return m_map.LoadRegionsBackground(0, set, m_pre, m_post, foreground, reloadAll);
    }

    // The text comes before the other in the log, both standing there.
    ::testing::AssertionResult Before(const std::string& first, const std::string& second) const
    {
        const int a = LogIndex(first);
        const int b = LogIndex(second);
        if (a >= 0 && b >= 0 && a < b) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "\"" << first << "\" at " << a << ", \"" << second << "\" at " << b;
    }

    gcEvent* m_pre = gcEvent::New(cMemPool::GetPoolFromPtr(&m_map), &m_map);
    gcEvent* m_post = gcEvent::New(cMemPool::GetPoolFromPtr(&m_map), &m_map);
};

// A constant's file of its own: what a script loads as a dynamically loaded object.
void WriteConstant(gcMap& map, const cGUID& guid)
{
    cGroup* const constants = map.GetGroup(gcMap::kConstants);
    gcConstant* const constant = gcConstant::New(cMemPool::GetPoolFromPtr(&map), constants);
    ASSERT_TRUE(constants->AddObject(constant, guid, false, false));
    cStr path;
    constant->GetFilename(&path);
    std::filesystem::create_directories(std::filesystem::path(path.Get()).parent_path());
    ASSERT_TRUE(constant->Save());
    delete constant;
}

// A room set in the map's group, as a region file names it.
eRoomSet* PlaceRoomSet(gcMap& map, const cGUID& guid)
{
    cGroup* const roomSets = map.GetGroup(gcMap::kRoomSets);
    eRoomSet* const roomSet = eRoomSet::New(cMemPool::GetPoolFromPtr(&map), roomSets);
    EXPECT_TRUE(roomSets->AddObject(roomSet, guid, false, true));
    return roomSet;
}

// Its file of its own, which the region's load reads.
void WriteRoomSet(gcMap& map, const cGUID& guid)
{
    eRoomSet* const roomSet = PlaceRoomSet(map, guid);
    cStr path;
    roomSet->GetFilename(&path);
    std::filesystem::create_directories(std::filesystem::path(path.Get()).parent_path());
    ASSERT_TRUE(roomSet->Save());
    delete roomSet;
}

} // namespace

TEST_F(gcMapRegionsTest, ASlotsRegionLivesInTheSlotsPoolWithTheSlotsMaskAndGoesWithItsMemory)
{
    gcRegion* const placed = m_map.CreateRegion(Guid(1), 1, true);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(m_map.GetLoadedRegion(1), placed);
    EXPECT_EQ(m_map.GetRegionSlot(placed), 1);
    EXPECT_EQ(placed->GetReferenceMask(), 0x2000u);
    EXPECT_EQ(placed->GetWorld(), m_map.GetWorld());
    EXPECT_EQ(placed->GetOwner(), &m_map);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(placed), &m_map.GetRegionPool(1));
    gcRegion* const aside = m_map.CreateRegion(Guid(2), 0, false);
    ASSERT_NE(aside, nullptr);
    EXPECT_EQ(aside->GetReferenceMask(), 0x1000u);
    EXPECT_EQ(m_map.GetLoadedRegion(0), nullptr);
    EXPECT_EQ(m_map.GetRegionSlot(aside), -1);
    delete aside;
    EXPECT_EQ(m_map.CreateRegion(Guid(3), 2, true), nullptr);

    placed->SetName("Named"); // a factory's name goes to its pools
    EXPECT_STREQ(m_map.GetRegionPool(1).GetName(), "Named");
    m_map.DeleteRegion(1);
    EXPECT_EQ(m_map.GetLoadedRegion(1), nullptr);
    EXPECT_EQ(m_map.GetRegionPool(1).GetAllocator()->GetUsedSize(), 0u);
    EXPECT_STREQ(m_map.GetRegionPool(1).GetName(), "Region 2");
    EXPECT_EQ(m_map.GetRegionPool(1).GetFactory(), nullptr);
}

TEST_F(gcMapRegionsTest, ForegroundLoadsFillTheSlotsWithoutEventsAndAMissingRegionLeavesItsSlotEmpty)
{
    m_map.LoadRegionSet(0, k34);
    EXPECT_EQ(Slots(), std::make_pair(3u, 4u));
    EXPECT_EQ(LogIndex("Log: R3 loaded"), -1);
    gcRegion* const three = m_map.GetLoadedRegion(0);
    EXPECT_EQ(m_map.LoadRegion(Guid(3), 1, true), three) << "a loaded region is returned as it is";
    EXPECT_EQ(m_map.FindLoadedRegion(Guid(4)), m_map.GetLoadedRegion(1));
    cGUIDT<gcRegion> loaded[2];
    m_map.GetLoadedRegions(loaded);
    EXPECT_EQ(loaded[1], Guid(4));

    m_map.LoadRegionSet(0, 99); // no such set: nothing changes
    EXPECT_EQ(Slots(), std::make_pair(3u, 4u));
    m_map.LoadRegionSet(0, k7);
    EXPECT_EQ(Slots(), std::make_pair(0u, 0u));
    EXPECT_TRUE(m_log.Contains("did not load"));
    EXPECT_EQ(m_map.LoadRegion({}, 0, true), nullptr);
    EXPECT_EQ(m_map.GetRegionPool(0).GetAllocator()->GetUsedSize(), 0u) << "the failed region is gone";
}

TEST_F(gcMapRegionsTest, ARegionInASlotJoinsAndLeavesTheWorldWithTheMap)
{
    m_map.LoadRegionSet(0, k12);
    ASSERT_TRUE(m_map.AddToWorld());
    const gcRegion* const two = m_map.GetLoadedRegion(1);
    EXPECT_TRUE(two->IsAddedWorld());
    EXPECT_TRUE(static_cast<const gcTimer*>(two->GetGroup(gcRegion::kTimers)->GetFirst())->IsActive());
    ASSERT_TRUE(m_map.RemoveFromWorld());
    EXPECT_FALSE(two->IsAddedWorld());
    EXPECT_FALSE(static_cast<const gcTimer*>(two->GetGroup(gcRegion::kTimers)->GetFirst())->IsActive());
    EXPECT_TRUE(Before("Log: R1 unloading", "Log: R2 unloading"));
}

// What a region references in the map's groups carries the slot's bit; deleting the region
// takes the bit away and frees what nothing else keeps.
TEST_F(gcMapRegionsTest, WhatOnlyARegionReferencesGoesWithItAndWhatTheMapAlsoHoldsStays)
{
    const cGUID own(0x55, 1);
    const cGUID shared(0x55, 2);
    WriteRoomSet(m_map, own);
    WriteRoomSet(m_map, shared);
    for (const auto& [number, roomSet] : {std::make_pair(8u, own), std::make_pair(9u, shared)}) {
        WriteRegion(Guid(number), "R" + std::to_string(number), [&, roomSet = roomSet](gcRegion& region) {
            region.GetProperties()->FindProperty("RoomSet")->SetValue(region, cHandleT<eRoomSet>(PlaceRoomSet(m_map, roomSet)));
        });
    }
    cGroup* const roomSets = m_map.GetGroup(gcMap::kRoomSets);
    EXPECT_EQ(roomSets->GetFirst(), nullptr);
    ASSERT_NE(m_map.LoadRegion(Guid(9), 1, true), nullptr);
    cObject* const kept = roomSets->FindObject(shared);
    ASSERT_NE(kept, nullptr);
    m_map.GetProperties()->FindProperty("RoomSet")->SetValue(m_map, cHandleT<eRoomSet>(static_cast<eRoomSet*>(kept)));
    m_map.VisitReferences(m_map.GetReferenceMask(), nullptr, nullptr, nullptr, 1); // as the map's load marks
    ASSERT_NE(m_map.LoadRegion(Guid(8), 0, true), nullptr);
    cObject* const owned = roomSets->FindObject(own);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->WasReferenceVisited(0x1000));
    EXPECT_FALSE(owned->WasReferenceVisited(0x2800));
    EXPECT_TRUE(kept->WasReferenceVisited(0x2000));
    EXPECT_TRUE(kept->WasReferenceVisited(0x800));

    m_map.DeleteRegion(0);
    EXPECT_EQ(roomSets->FindObject(own), nullptr);
    m_map.DeleteRegion(1);
    ASSERT_EQ(roomSets->FindObject(shared), kept);
    EXPECT_FALSE(kept->WasReferenceVisited(0x2000));
    EXPECT_TRUE(kept->WasReferenceVisited(0x800));
}

TEST_F(gcMapRegionsTest, OneRegionStreamsOverFramesOfTheUpdateKeepingTheSharedOne)
{
    StartWithOneAndTwo();
    gcRegion* const one = m_map.GetLoadedRegion(0);
    ASSERT_TRUE(Request(k13));
    EXPECT_TRUE(m_map.AreRegionsLoading());
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ForegroundRegionLoad));
    cGUIDT<gcRegion> loading[2];
    m_map.GetLoadingRegions(loading);
    EXPECT_EQ(loading[0], Guid(1));
    EXPECT_EQ(loading[1], Guid(3));
    const cTimeValue dt = eConfigBase::GetUpdateTime();
    bool flagged = false;
    const int frames = RunFrames([&] {
        m_map.Update(dt);
        flagged = flagged || m_map.GetFlag(gcMap::kFlag_SingleRegionLoading);
    });
    EXPECT_GE(frames, 4) << "removal, deletion, loading and showing take a frame each at least";
    EXPECT_TRUE(flagged);
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_SingleRegionLoading));
    EXPECT_EQ(Slots(), std::make_pair(1u, 3u));
    EXPECT_EQ(m_map.GetLoadedRegion(0), one);
    EXPECT_EQ(LogIndex("Log: R1 unloading"), -1);
    EXPECT_TRUE(Before("Log: R2 unloading", "Log: pre"));
    EXPECT_TRUE(Before("Log: pre", "Region now loading...."));
    EXPECT_TRUE(Before("Region [R3] loaded in [", "Region [R3] now visible."));
    EXPECT_TRUE(Before("Region [R3] now visible.", "Log: R3 loaded"));
    EXPECT_TRUE(Before("Log: R3 loaded", "Log: post"));
    EXPECT_TRUE(m_log.Contains("/210] frames."));
    EXPECT_TRUE(m_map.GetLoadedRegion(1)->IsAddedWorld());
    EXPECT_EQ(gcBackgroundLoader::Get().GetLoadedRegion(0), nullptr);
    EXPECT_EQ(gcBackgroundLoader::Get().GetFrameCounter(), 0u);
}

// Two regions, or a foreground request for one, load in one call, their events in slot order.
TEST_F(gcMapRegionsTest, TwoRegionsOrAForegroundRequestLoadInOneCall)
{
    StartWithOneAndTwo();
    ASSERT_TRUE(Request(k34));
    EXPECT_TRUE(m_map.GetFlag(gcMap::kFlag_ForegroundRegionLoad));
    EXPECT_TRUE(m_log.Contains("Loading [2] regions in the foreground"));
    m_map.HandleSingleRegionLoading(); // not its request
    EXPECT_TRUE(m_map.AreRegionsLoading());
    m_map.HandleMultiRegionLoading(false, true);
    EXPECT_FALSE(m_map.AreRegionsLoading());
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ForegroundRegionLoad));
    EXPECT_EQ(Slots(), std::make_pair(3u, 4u));
    EXPECT_TRUE(Before("Log: pre", "Log: R1 unloading"));
    EXPECT_TRUE(Before("Log: R2 unloading", "Region [R3] now visible."));
    EXPECT_TRUE(Before("Region [R4] now visible.", "Log: R3 loaded"));
    EXPECT_TRUE(Before("Log: R3 loaded", "Log: R4 loaded"));
    EXPECT_TRUE(Before("Log: R4 loaded", "Log: post"));

    ASSERT_TRUE(Request(k13, true));
    EXPECT_TRUE(m_map.GetFlag(gcMap::kFlag_ForegroundRegionLoad));
    m_map.HandleMultiRegionLoading(false, false); // as a restore forces it: no events
    EXPECT_EQ(Slots(), std::make_pair(3u, 1u));
    EXPECT_EQ(LogCount("Log: pre"), 1);
    EXPECT_EQ(LogIndex("Log: R1 loaded"), -1);
}

TEST_F(gcMapRegionsTest, ALoadedSetIsNotLoadedAgainUnlessAllAreReloaded)
{
    StartWithOneAndTwo();
    EXPECT_FALSE(Request(k12));
    EXPECT_FALSE(m_map.AreRegionsLoading());
    ASSERT_TRUE(Request(k12, false, true));
    m_map.HandleMultiRegionLoading(false, true);
    EXPECT_EQ(Slots(), std::make_pair(1u, 2u));
    EXPECT_EQ(LogCount("Log: R1 unloading"), 1);
    EXPECT_EQ(LogCount("Log: R1 loaded"), 1);
    EXPECT_EQ(LogCount("Log: R2 loaded"), 1);
    EXPECT_FALSE(m_map.LoadRegionsBackground(0, 99, nullptr, nullptr, false, false)) << "no such set";
}

// Only what the map's sets name is loaded: a GUID no set names stays out.
TEST_F(gcMapRegionsTest, ARegionNoSetNamesIsNeverLoaded)
{
    WriteRegions({9});
    const cGUIDT<gcRegion> pair[2] = {Guid(3), Guid(9)};
    ASSERT_TRUE(m_map.LoadRegionsBackground(pair, nullptr, nullptr, false, false));
    RunSingleFrames();
    EXPECT_EQ(Slots(), std::make_pair(3u, 0u));
    EXPECT_EQ(LogIndex("Region [R9]"), -1);
    const cGUIDT<gcRegion> unknown[2] = {Guid(9), {}};
    EXPECT_FALSE(m_map.LoadRegionsBackground(unknown, nullptr, nullptr, false, false));
}

// A pair that names one region twice (a save game's or a message's) loads it once.
TEST_F(gcMapRegionsTest, APairNamingARegionTwiceLoadsItOnce)
{
    const cGUIDT<gcRegion> pair[2] = {Guid(4), Guid(4)};
    ASSERT_TRUE(m_map.LoadRegionsBackground(pair, nullptr, nullptr, false, false));
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_ForegroundRegionLoad)) << "one region: the single path";
    RunSingleFrames();
    EXPECT_EQ(Slots(), std::make_pair(4u, 0u));
}

// A set request during a load waits in the queue and starts once the load is done; a later
// one takes its place.
TEST_F(gcMapRegionsTest, ASetRequestedDuringALoadIsQueuedAndALaterOneReplacesIt)
{
    StartWithOneAndTwo();
    ASSERT_TRUE(Request(k13));
    m_map.HandleSingleRegionLoading();
    ASSERT_TRUE(m_map.GetFlag(gcMap::kFlag_SingleRegionLoading));
    EXPECT_TRUE(Request(k14));
    EXPECT_TRUE(gcBackgroundLoader::Get().IsCancelled());
    EXPECT_TRUE(m_log.Contains("LoadRegion: Canceling region load"));
    EXPECT_TRUE(Request(k15));
    RunSingleFrames();
    EXPECT_EQ(Slots(), std::make_pair(1u, 5u));
    EXPECT_EQ(LogIndex("Log: R4 loaded"), -1);
    EXPECT_TRUE(Before("Log: R3 loaded", "Log: R5 loaded"));
    EXPECT_EQ(LogCount("Log: post"), 2);
}

// A pair request during a pending load first lets it finish.
TEST_F(gcMapRegionsTest, APairRequestedDuringALoadWaitsForIt)
{
    StartWithOneAndTwo();
    ASSERT_TRUE(Request(k13));
    m_map.HandleSingleRegionLoading();
    const cGUIDT<gcRegion> pair[2] = {Guid(1), Guid(4)};
    ASSERT_TRUE(m_map.LoadRegionsBackground(pair, nullptr, nullptr, false, false));
    EXPECT_TRUE(m_log.Contains("Waiting for previous region load, to load new regions..."));
    EXPECT_EQ(Slots(), std::make_pair(1u, 3u));
    EXPECT_TRUE(m_map.AreRegionsLoading());
    RunSingleFrames();
    EXPECT_EQ(Slots(), std::make_pair(1u, 4u));
}

// A region that never loads stays missing in the two-region path; in the single-region path
// it is started a bounded number of times, then dropped: its slot stays empty and the
// request ends.
TEST_F(gcMapRegionsTest, ARegionThatFailsIsRetriedABoundedNumberOfTimesThenDropped)
{
    ASSERT_TRUE(Request(k7, true));
    m_map.HandleMultiRegionLoading(false, true);
    EXPECT_EQ(Slots(), std::make_pair(0u, 0u));
    EXPECT_FALSE(gcBackgroundLoader::Get().HasError()) << "its error goes with its results";
    ASSERT_TRUE(Request(k7));
    RunSingleFrames();
    EXPECT_EQ(Slots(), std::make_pair(0u, 0u));
    EXPECT_EQ(LogCount("Region now loading...."), gcMap::kMaxRegionLoadAttempts);
    EXPECT_EQ(LogCount("attempts; the request is dropped."), 1);
    EXPECT_EQ(LogCount("Log: post"), 2);
    EXPECT_FALSE(m_map.GetFlag(gcMap::kFlag_SingleRegionLoading));
    EXPECT_FALSE(gcBackgroundLoader::Get().HasError());
    ASSERT_TRUE(Request(k6)); // the next request starts afresh
    RunSingleFrames();
    EXPECT_EQ(Slots(), std::make_pair(6u, 0u));
}

TEST_F(gcMapRegionsTest, LoadedSetsAndRegionsAreAnsweredByGUIDAndEmptySlot)
{
    m_map.LoadRegionSet(0, k6);
    EXPECT_TRUE(m_map.IsRegionLoaded(Guid(6)));
    EXPECT_FALSE(m_map.IsRegionLoaded(Guid(1)));
    EXPECT_TRUE(m_map.IsRegionLoaded({})) << "slot 1 is empty";
    const auto idOf = [&](tSet set) { return m_map.GetRegionSet(0, set)->GetId(); };
    EXPECT_TRUE(m_map.IsRegionSetLoaded(idOf(k6)));
    EXPECT_FALSE(m_map.IsRegionSetLoaded(idOf(k12)));
    EXPECT_FALSE(m_map.IsRegionSetLoaded(2)) << "even ids name no set";
    m_map.LoadRegionSet(0, k12);
    EXPECT_FALSE(m_map.IsRegionLoaded({}));
    EXPECT_FALSE(m_map.IsRegionSetLoaded(idOf(k6)));
}

// The loader's region job returns a region already in a slot without reading it again, and
// loads nothing for entries without a slot.
TEST_F(gcMapRegionsTest, TheRegionJobTakesALoadedRegionAndSkipsEntriesWithoutASlot)
{
    m_map.LoadRegionSet(0, k12);
    gcBackgroundLoader& loader = gcBackgroundLoader::Get();
    loader.StartRegionLoad(Guid(2), 0);
    loader.WaitForFinish();
    EXPECT_FALSE(loader.HasError());
    EXPECT_EQ(loader.GetLoadedRegion(0), m_map.GetLoadedRegion(1));
    EXPECT_EQ(LogCount("Loading Region: [R2]"), 1) << "read by the set's load only";
    loader.StartRegionLoad({Guid(3), Guid(4)}, {-1, -1});
    loader.WaitForFinish();
    EXPECT_FALSE(loader.HasError());
    EXPECT_EQ(loader.GetLoadedRegion(0), nullptr);
    EXPECT_EQ(loader.GetLoadedRegion(1), nullptr);
    EXPECT_FALSE(m_map.GetRegionPool(0).GetAllocator()->IsThreadSafe());
    EXPECT_FALSE(cMemPool::GetPoolFromPtr(&m_map)->GetAllocator()->IsThreadSafe());
}

// Events of a pool that goes are forgotten with a warning each and never run.
TEST_F(gcMapRegionsTest, RegionLoadEventsInAPoolThatGoesAreForgotten)
{
    cDynamicMemPool scratch("Scratch", 64 * 1024, 0);
    gcEvent* const pre = gcEvent::New(&scratch, nullptr);
    gcEvent* const post = gcEvent::New(&scratch, nullptr);
    Say(*pre, "scratch pre");
    Say(*post, "scratch post");
    StartWithOneAndTwo();
    ASSERT_TRUE(m_map.LoadRegionsBackground(0, k13, pre, post, false, false));
    m_map.HandleSingleRegionLoading();
    ASSERT_TRUE(m_map.LoadRegionsBackground(0, k14, pre, post, false, false)); // queued
    m_map.OnMemPoolReset(&scratch, 0);
    for (const char* what : {"OnPreRegionLoad", "OnPostRegionLoad", "queued OnPreRegionLoad", "queued OnPostRegionLoad"}) {
        EXPECT_TRUE(m_log.Contains(std::string("MemPool [Scratch] containing ") + what + " for map [")) << what;
    }
    delete pre;
    delete post;
    RunSingleFrames();
    EXPECT_EQ(Slots(), std::make_pair(1u, 4u));
    EXPECT_EQ(LogIndex("Log: scratch"), -1);
}

// The map's load takes the regions the game asked for, else the set, else its own initial
// set, and forgets what it took.
TEST_F(gcMapRegionsTest, TheMapsLoadTakesTheRegionsTheSetOrItsInitialSet)
{
    m_map.SetInitialRegionSet(m_map.GetRegionSet(0, k6)->GetId());
    cStr path;
    m_map.GetFilename(&path);
    std::filesystem::create_directories(std::filesystem::path(path.Get()).parent_path());
    ASSERT_TRUE(m_map.Save());
    const cGUIDT<gcRegion> regions[2] = {Guid(4), Guid(5)};
    m_game.SetNextMapToLoad(cGUIDT<gcMap>(m_map.GetGUID()), {}, regions, 0);
    m_map.SetFlag(gcMap::kFlag_InitialLoad, true);
    ASSERT_TRUE(m_map.Load(true));
    EXPECT_EQ(Slots(), std::make_pair(4u, 5u));
    EXPECT_FALSE(gcGame::GetInitialRegion(0).IsValid());

    m_game.SetNextMapToLoadRegionSetIndex(cGUIDT<gcMap>(m_map.GetGUID()), {}, 0, k34);
    ASSERT_TRUE(m_map.Load(true));
    EXPECT_EQ(Slots(), std::make_pair(3u, 4u));
    EXPECT_EQ(gcGame::GetInitialRegionSetIndex(), -1);

    ASSERT_TRUE(m_map.Load(true));
    EXPECT_EQ(Slots(), std::make_pair(6u, 0u));
    ASSERT_TRUE(m_map.Load(false));
    EXPECT_EQ(Slots(), std::make_pair(0u, 0u)) << "reading the map unloads its regions";
    EXPECT_EQ(LogIndex("Log: R6 loaded"), -1);
}

// Objects waiting to load when two regions load at once are loaded in the same call, after
// the old regions went and before the new ones are read.
TEST_F(gcMapRegionsTest, ObjectsWaitingToLoadLoadWithTwoRegionsAtOnce)
{
    const cGUID guid(0xC0, 1);
    WriteConstant(m_map, guid);
    StartWithOneAndTwo();
    m_map.LoadObjectBackgroundBegin(cHandle());
    m_map.LoadObjectBackgroundAdd(0, gcConstant::Type(), guid);
    m_map.LoadObjectBackgroundEnd();
    ASSERT_EQ(gcMap::GetNumObjectsToLoad(), 1);
    ASSERT_TRUE(Request(k34));
    m_map.HandleMultiRegionLoading(false, true);
    EXPECT_EQ(Slots(), std::make_pair(3u, 4u));
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), 0);
    const cObject* const loaded = m_map.FindObject(gcConstant::Type(), guid, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->WasReferenceVisited(0x200));
    EXPECT_TRUE(Before("Log: R2 unloading", "objects loaded in ["));
    EXPECT_TRUE(Before("objects loaded in [", "Loading Region: [R3]"));
}

// The map's load reads the objects a save game left waiting, with the map's own file.
TEST_F(gcMapRegionsTest, TheMapsLoadLoadsTheObjectsLeftWaiting)
{
    const cGUID guid(0xC0, 2);
    WriteConstant(m_map, guid);
    cStr path;
    m_map.GetFilename(&path);
    std::filesystem::create_directories(std::filesystem::path(path.Get()).parent_path());
    ASSERT_TRUE(m_map.Save());
    m_map.LoadObjectBackgroundBegin(cHandle());
    m_map.LoadObjectBackgroundAdd(1, gcConstant::Type(), guid);
    ASSERT_TRUE(m_map.Load(false));
    const cObject* const loaded = m_map.FindObject(gcConstant::Type(), guid, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->WasReferenceVisited(0x400));
    m_map.OnObjectsLoaded(); // as the map's start takes the list
    EXPECT_EQ(gcMap::GetNumObjectsToLoad(), 0);
}
