// Regions: their groups in the region's own pool, the stored block and the rules of its old
// versions, the editor's records, copies, and the region-unloading event as a region leaves
// the world.

#include "RegionTestSupport.h"

#include "gcKernel/map/gcStaticInstance.h"

#include "eRuntime/render/device/eVideo.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cPropertyGroup.h"
#include "cFoundation/object/cType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Besides the shared map, this fixture can write a region's block by hand in a chosen pair of
// versions and read it back into m_region. The two halves go together: ReadBlockBack expects the
// file and the trailer that WriteBlockOfVersions leaves.
class gcRegionTest : public RegionTest {
protected:
    // A room set and an environment of the map's, the room set kept by the map's own
    // reference, and a region in slot 0.
    gcRegionTest()
    {
        m_map.SetFlag(gcMap::kFlag_InitialLoad, false);
        cMemPool* const pool = cMemPool::GetPoolFromPtr(&m_map);
        cGroup* const roomSets = m_map.GetGroup(gcMap::kRoomSets);
        m_roomSet = eRoomSet::New(pool, roomSets);
        EXPECT_TRUE(roomSets->AddObject(m_roomSet, cGUID(0x55, 1), false, true));
        cGroup* const environments = m_map.GetGroup(gcMap::kRoomEnvironments);
        m_environment = eRoomEnvironment::New(pool, environments);
        EXPECT_TRUE(environments->AddObject(m_environment, cGUID(0x56, 1), false, true));
        EXPECT_TRUE(m_map.GetProperties()->FindProperty("RoomSet")->SetValue(m_map, cHandleT<eRoomSet>(m_roomSet)));
        m_map.VisitReferences(m_map.GetReferenceMask(), nullptr, nullptr, nullptr, 1);
        m_region = m_map.CreateRegion(Guid(1), 0, true);
    }

    // Writer and reader share this one path under the working directory, so each case replaces the
    // block of the case before.
    std::string BlockPath() const { return (std::filesystem::current_path() / "region.block").string(); }

    // The region's block as a version pair writes it: the region base of baseVersion (its
    // factory block, no groups, then what that version stores: the old object list of
    // version 3 with one object and one empty slot, the room set from 4, the default
    // environment from 5, the streamed cinematic groups from 6, else the records of the
    // one old group), then "OnRegionLoaded" and, from region version 4, "OnRegionUnloading".
    void WriteBlockOfVersions(unsigned int version, unsigned int baseVersion)
    {
        // A second region, in slot 1, lends its factory part and its events to the block. It is
        // deleted at the end because the version test makes it anew for each case.
        gcRegion& source = *m_map.CreateRegion(Guid(2), 1, false);
        Say(source.GetOnRegionLoaded(), "stored loaded");
        Say(source.GetOnRegionUnloading(), "stored unloading");
        cFile file;
        ASSERT_TRUE(file.Create(BlockPath().c_str()));
        {
            // The braces set the nesting. The base block ends before the events are written, so
            // these belong to the outer block alone, and the outer one ends before the trailer
            // starts.
            cWriteBlock block(file, version);
            {
                cWriteBlock base(file, baseVersion);
                // The qualified call writes the factory part alone; a plain Write would go through
                // the region's own, which writes its current layout.
                source.cFactory::Write(file);
                base.Write(0u); // no group slots
                if (baseVersion == 3) {
                    base.Write(2u);
                    base.WriteBase(&source.GetOnRegionLoaded());
                    base.WriteBase(nullptr);
                }
                if (baseVersion >= 4) {
                    cHandle(m_roomSet).Write(base);
                }
                if (baseVersion >= 5) {
                    cHandle(m_environment).Write(base);
                }
                base.Write(0u); // no cinematic groups, or no records of the old group
            }
            source.GetOnRegionLoaded().Write(file);
            // A version 3 block ends after the first event, which is why the unloading event is
            // expected to be empty for it.
            if (version >= 4) {
                source.GetOnRegionUnloading().Write(file);
            }
        }
        {
            cWriteBlock trailer(file, 1); // the next block must still be found
            trailer.Write(0x5EEDu);
        }
        ASSERT_TRUE(file.Close(false));
        delete &source;
    }

    // Reads the block into the region in slot 0 and checks the trailer after it.
    bool ReadBlockBack()
    {
        // The trailer is read from the same open file, so its word is found only if Read left the
        // position at the end of the region's block. This is checked for refused blocks too: a
        // refusal must still step over the whole block.
        cFile file;
        EXPECT_TRUE(file.Open(BlockPath().c_str()));
        const bool read = m_region->Read(file, cMemPool::GetPoolFromPtr(m_region));
        cReadBlock trailer(file, 1, false);
        // Starts at 0 so that a trailer that could not be read fails the comparison.
        unsigned int word = 0;
        trailer.Read(word);
        EXPECT_EQ(word, 0x5EEDu);
        return read;
    }

    // The room set and the environment sit in the map's groups and the region in the map's slot 0,
    // so the fixture deletes none of the three.
    eRoomSet* m_roomSet = nullptr;
    eRoomEnvironment* m_environment = nullptr;
    gcRegion* m_region = nullptr;
};

} // namespace

TEST_F(gcRegionTest, ARegionIsItsOwnDataFileWithItsGroupsInItsSlotsPool)
{
    const cType* const type = gcRegion::Type();
    EXPECT_EQ(type->GetTypeId(), 102u);
    EXPECT_STREQ(type->GetFriendlyName(), "Region");
    EXPECT_STREQ(type->GetDataDirectory(), "Regions");
    EXPECT_STREQ(type->GetFileExtension(), "rgn");
    EXPECT_TRUE(type->IsExternal());
    EXPECT_TRUE(m_region->AllowParentCreate());
    const struct {
        int value;
        const char* group;
    } rows[] = {{gcRegion::kPoints, "ePointGroup"}, {gcRegion::kNavMeshes, "eNavMeshGroup"},
        {gcRegion::kFireDetectors, "gcFireDetectorGroup"}, {gcRegion::kTriggers, "gcTriggerGroup"},
        {gcRegion::kTimers, "gcTimerGroup"}, {gcRegion::kStaticInstances, "gcStaticInstanceGroup"},
        {gcRegion::kEntities, "gcEntityGroup"}, {gcRegion::kRoomInstances, "gcRoomInstanceGroup"},
        {gcRegion::kRoomEnvironments, "eRoomEnvironmentGroup"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.group);
        const cGroup* const group = m_region->GetGroup(row.value);
        ASSERT_NE(group, nullptr);
        EXPECT_STREQ(group->GetType()->GetName(), row.group);
        EXPECT_EQ(group->GetOwner(), m_region);
        // The groups come from the pool of the slot the region is in, not from the pool that holds
        // the map.
        EXPECT_EQ(cMemPool::GetPoolFromPtr(group), &m_map.GetRegionPool(0));
    }
    int count = 0;
    // The array is indexed by the same values that GetGroup takes.
    EXPECT_EQ(m_region->GetGroups(&count)[gcRegion::kSkies], m_region->GetGroup(gcRegion::kSkies));
    EXPECT_EQ(count, 14);
    // With 14 groups the valid values run from 0 to 13, and the first one past them gives null.
    // Room environments, at 13, are the last.
    EXPECT_EQ(m_region->GetGroup(14), nullptr);
    const cEnum* const instances = cGetEnum(gcRegion::gcGroups());
    EXPECT_STREQ(instances->GetName(), "Instances");
    EXPECT_STREQ(instances->GetFirst()->GetName(), "Entities");
    EXPECT_EQ(instances->GetFirst()->GetValue(), gcRegion::kEntities);
    EXPECT_EQ(instances->FindByName("Room Environments")->GetValue(), 13);
    EXPECT_EQ(m_map.GetRegionPool(0).GetFactory(), m_region);
    void* video = nullptr;
    // The slot's pool carries the game's map video pool as a value under eVideo's id, so code that
    // has only the region's pool can reach it.
    EXPECT_TRUE(m_map.GetRegionPool(0).GetValue(eVideo::GetVideoPoolId(), &video));
    EXPECT_EQ(video, m_game.GetMapVideoPool());
}

TEST_F(gcRegionTest, StoredAndReadBackKeepsItsObjectsEventsRoomSetAndEnvironment)
{
    WriteRegion(Guid(3), "Stored", [&](gcRegion& region) {
        cGroup* const environments = region.GetGroup(gcRegion::kRoomEnvironments);
        eRoomEnvironment* const environment = eRoomEnvironment::New(cMemPool::GetPoolFromPtr(&region), environments);
        ASSERT_TRUE(environments->AddObject(environment, cGUID(0x56, 2), false, true));
        const cPropertyGroup* const properties = region.GetProperties();
        ASSERT_TRUE(properties->FindProperty("RoomSet")->SetValue(region, cHandleT<eRoomSet>(m_roomSet)));
        ASSERT_TRUE(
            properties->FindProperty("Default Environment")->SetValue(region, cHandleT<eRoomEnvironment>(environment)));
    });
    // Slot 1 is used because the fixture's own region already sits in slot 0.
    gcRegion* const read = m_map.LoadRegion(Guid(3), 1, true);
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "Stored");
    EXPECT_NE(read->GetGroup(gcRegion::kTimers)->FindObject(cGUID(3, 0x71)), nullptr);
    EXPECT_FALSE(read->GetOnRegionLoaded().IsEmpty());
    EXPECT_FALSE(read->GetOnRegionUnloading().IsEmpty());
    EXPECT_EQ(read->GetRoomSet().Get(), m_roomSet);
    ASSERT_NE(read->GetDefaultEnvironment().Get(), nullptr);
    // The environment is compared by GUID because loading makes a new object. The room set is the
    // map's own, so there the pointer itself must match.
    EXPECT_EQ(read->GetDefaultEnvironment().Get()->GetGUID(), cGUID(0x56, 2));
    EXPECT_EQ(m_roomSet->GetDefaultEnvironment(), read->GetDefaultEnvironment().Get()) << "the room set takes it";
    EXPECT_TRUE(m_log.Contains("Loading Region: [Stored]"));
}

TEST_F(gcRegionTest, OldBlocksReadWithWhatTheirVersionsStoreAndOthersAreRefused)
{
    struct tCase {
        unsigned int version;
        unsigned int baseVersion;
        bool read;
    };
    // Region versions 3 and 4 and base versions 3 to 6 are accepted. Each refused pair has just
    // one number outside its range, so 2/6 and 5/6 test the region's limits and 4/2 and 4/7 those
    // of the base.
    for (const tCase c : {tCase {4, 6, true}, tCase {4, 5, true}, tCase {4, 4, true}, tCase {3, 3, true},
             tCase {3, 6, true}, tCase {2, 6, false}, tCase {5, 6, false}, tCase {4, 2, false}, tCase {4, 7, false}}) {
        SCOPED_TRACE(std::to_string(c.version) + "/" + std::to_string(c.baseVersion));
        WriteBlockOfVersions(c.version, c.baseVersion);
        // All cases read into the same region, so the event of an earlier case is cleared first;
        // otherwise it could be taken for one that this block stored.
        m_region->GetOnRegionUnloading().GetExpressions().DeleteExpressions();
        m_roomSet->SetDefaultEnvironment(cHandleT<eRoomEnvironment>());
        ASSERT_EQ(ReadBlockBack(), c.read);
        if (!c.read) {
            continue;
        }
        EXPECT_FALSE(m_region->GetOnRegionLoaded().IsEmpty());
        EXPECT_EQ(m_region->GetOnRegionUnloading().IsEmpty(), c.version < 4);
        // Reading must also reset what its version does not store. Case 3/3 comes after 4/4, which
        // set the room set, and still expects null; 4/4 comes after 4/5 and expects no
        // environment.
        EXPECT_EQ(m_region->GetRoomSet().Get(), c.baseVersion >= 4 ? m_roomSet : nullptr);
        EXPECT_EQ(m_region->GetDefaultEnvironment().Get(), c.baseVersion >= 5 ? m_environment : nullptr);
        if (c.baseVersion == 4) {
            EXPECT_EQ(m_roomSet->GetDefaultEnvironment(), nullptr) << "the room set takes the empty environment";
        }
        EXPECT_EQ(m_region->GetNumStreamedCinematicConfigGroups(), 0);
    }
}

// A block that breaks after the groups leaves none of what it placed, and the count of the
// old object list is held to what the block can hold.
TEST_F(gcRegionTest, AFailedReadLeavesNothingInTheGroups)
{
    cFile file;
    ASSERT_TRUE(file.Create(BlockPath().c_str()));
    {
        cWriteBlock block(file, gcRegion::kVersion);
        {
            // Base version 3 is the one that holds the old object list, so only its count can be
            // tested this way.
            cWriteBlock base(file, 3);
            m_region->cFactory::Write(file);
            base.Write(0u);
            // This is the largest signed 32-bit value, so it stays positive when taken as an int,
            // and a check for negative counts alone would let it through.
            base.Write(0x7FFFFFFFu); // old objects the block cannot hold
        }
    }
    ASSERT_TRUE(file.Close(false));
    cGroup* const timers = m_region->GetGroup(gcRegion::kTimers);
    // The timer is added after the block was written, so it is not part of the stored data. The
    // failed read must still remove it: the group ends up empty and does not go back to its former
    // contents.
    ASSERT_TRUE(timers->AddObject(gcTimer::New(&m_map.GetRegionPool(0), timers), cGUID(0x71, 9), false, true));
    cFile in;
    ASSERT_TRUE(in.Open(BlockPath().c_str()));
    EXPECT_FALSE(m_region->Read(in, cMemPool::GetPoolFromPtr(m_region)));
    EXPECT_EQ(timers->GetFirst(), nullptr);
    EXPECT_EQ(m_region->GetGroup(gcRegion::kRoomEnvironments)->GetFirst(), nullptr);
}

TEST_F(gcRegionTest, TheEditorsRecordsFollowTheRegionBasesAndReadTheGroupsByTheirValue)
{
    const cPropertyGroup* const general = gcRegion::Properties();
    EXPECT_EQ(m_region->GetProperties(), general);
    std::vector<std::string> names;
    // The walk yields a class's own records only. Those it inherits are reached through GetParent,
    // from gcRegion to gcRegionBase and on to cNamed.
    for (const cPropertyDesc* d = general->GetFirst(); d != nullptr; d = d->GetNext()) {
        names.push_back(d->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string> {"Region Instances", "OnRegionLoaded", "OnRegionUnloading"}));
    ASSERT_EQ(general->GetParent(), gcRegionBase::Properties());
    const cPropertyGroup* const base = gcRegionBase::Properties();
    EXPECT_STREQ(base->GetName(), "General");
    EXPECT_STREQ(base->GetFirst()->GetName(), "RoomSet");
    EXPECT_STREQ(base->GetFirst()->GetDescription(), "Room set to use for this region");
    EXPECT_NE(base->FindProperty("Streamed Cinematic Groups"), nullptr);
    EXPECT_EQ(base->GetParent(), cNamed::Properties());
    cGroup* group = nullptr;
    // One record serves all the groups: the third argument picks the group by its gcRegion value.
    ASSERT_TRUE(general->FindProperty("Region Instances")->GetValue(*m_region, group, gcRegion::kTriggers));
    EXPECT_EQ(group, m_region->GetGroup(gcRegion::kTriggers));
    cBase* event = nullptr;
    ASSERT_TRUE(general->FindProperty("OnRegionUnloading")->GetValue(*m_region, event));
    // The record gives the address of the region's own event, not of a copy, so an edit made
    // through it changes the region.
    EXPECT_EQ(event, &m_region->GetOnRegionUnloading());
    EXPECT_STREQ(general->FindProperty("OnRegionUnloading")->GetDescription(),
                 "Called immediately before the region is saved and destroyed.");
}

// Each region keeps groups of its own: a copy takes the events and the name, and both go
// without deleting a group twice.
TEST_F(gcRegionTest, ACopyTakesTheEventsAndNameButKeepsItsOwnGroups)
{
    m_region->SetName("Source");
    Say(m_region->GetOnRegionLoaded(), "copied");
    gcRegion* const copy = m_map.CreateRegion(Guid(4), 1, true);
    ASSERT_NE(copy, nullptr);
    // Kept from before the assignment, because a plain memberwise copy would overwrite this
    // pointer with the source's group.
    cGroup* const ownTimers = copy->GetGroup(gcRegion::kTimers);
    *copy = *m_region;
    EXPECT_STREQ(copy->GetName(), "Source");
    EXPECT_FALSE(copy->GetOnRegionLoaded().IsEmpty());
    EXPECT_EQ(copy->GetGroup(gcRegion::kTimers), ownTimers);
    // Both regions are gone after this call, so m_region and copy must not be used again; the
    // checks ask the map's slots instead.
    m_map.UnloadAllRegions();
    EXPECT_EQ(m_map.GetLoadedRegion(0), nullptr);
    EXPECT_EQ(m_map.GetLoadedRegion(1), nullptr);
}

// "OnRegionUnloading" runs before the region leaves: its timers still run while it does.
TEST_F(gcRegionTest, LeavingTheWorldRunsTheUnloadingEventFirstAndOnlyWhenInIt)
{
    WriteRegions({5});
    gcRegion* const region = m_map.LoadRegion(Guid(5), 1, true);
    ASSERT_NE(region, nullptr);
    // A region that is loaded but not added to the world has nothing to leave: the call returns
    // false and the event does not run.
    EXPECT_FALSE(region->RemoveFromWorld());
    EXPECT_FALSE(m_log.Contains("Log: R5 unloading"));
    ASSERT_TRUE(region->AddToWorld());
    // The test does not start the timer itself; adding the region to the world does.
    EXPECT_TRUE(static_cast<gcTimer*>(region->GetGroup(gcRegion::kTimers)->GetFirst())->IsActive());
    EXPECT_TRUE(region->RemoveFromWorld());
    // The count is exact, so an event that ran twice would fail here as well.
    EXPECT_EQ(LogCount("Log: R5 unloading"), 1);
    // Leaving the world stops the timer but does not destroy the region, so the pointer can still
    // be used for these checks.
    EXPECT_FALSE(static_cast<gcTimer*>(region->GetGroup(gcRegion::kTimers)->GetFirst())->IsActive());
    EXPECT_FALSE(region->IsAddedWorld());
}
