/*
 * Checks how a map's region set groups store their sets, find them and flatten them into one list
 * of regions. The fixture makes a game and a map, builds groups from pairs of region numbers and
 * hands each group to the map, so that the map's lookups by id, pair or index see them. Stored
 * forms go through files in the fixture's folder. After a set is replaced, the tests call
 * OnRegionSetChanged themselves before they look at the map's initial set id.
 */
#include "gcKernel/map/gcRegionSetGroup.h"

#include "../kernel/GameTestSupport.h"

#include "gcKernel/map/gcMap.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/io/cWriteBlock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const cGUIDT<gcMap> kRegionMapGUID(cGUID(0x4D, 2));

// Only a GUID is made here, no region object, so a test can also name a region the map does not
// know, such as 9.
cGUIDT<gcRegion> Region(uint32_t n)
{
    return cGUIDT<gcRegion>(cGUID(0x52, n));
}

// A map with region set groups built from pairs of region numbers (0: no region).
class RegionSetTest : public GameTest {
protected:
    RegionSetTest() : m_game(NewGame()), m_map(*m_game.CreateMap(kRegionMapGUID, gcConfig::kWithRegions)) {}
    ~RegionSetTest() override { gcGame::DeleteMap(); }

    // Pair i becomes set i of the group, and groups are numbered in the order of the calls: the
    // second call makes group 1.
    gcRegionSetGroup& AddGroup(const char* name, std::initializer_list<std::pair<uint32_t, uint32_t>> pairs)
    {
        gcRegionSetGroup* const group = gcRegionSetGroup::New(cMemPool::GetPoolFromPtr(&m_map), nullptr);
        group->SetName(name);
        for (const auto& [first, second] : pairs) {
            group->AddRegionSet(NewSet(first, second));
        }
        m_map.AddRegionSetGroup(group);
        return *group;
    }

    // The new set belongs to no group yet. AddGroup passes it to one, while the stored count test
    // deletes it itself.
    gcRegionSet* NewSet(uint32_t first, uint32_t second) const
    {
        gcRegionSet* const set = gcRegionSet::New(cMemPool::GetPoolFromPtr(&m_map), nullptr);
        const uint32_t numbers[] = {first, second};
        for (int i = 0; i < 2; ++i) {
            // The pair {3, 0} gives region 3 in slot 0 and a default GUID, for which IsValid is
            // false, in slot 1.
            set->SetRegion(i, numbers[i] != 0 ? Region(numbers[i]) : cGUIDT<gcRegion>());
        }
        return set;
    }

    // Must stay declared before m_map: members are initialised in this order, and the map is
    // created from the game.
    gcGame& m_game;
    gcMap& m_map;
};

TEST_F(RegionSetTest, IdsAreOddAndDifferAndEachSetKeepsItsPairThroughItsStoredForm)
{
    gcRegionSetGroup& group = AddGroup("Docks", {{1, 2}, {3, 0}});
    const gcRegionSet& first = *group.GetRegionSet(0);
    EXPECT_EQ(first.GetId() & 1u, 1u);
    EXPECT_NE(first.GetId(), group.GetRegionSet(1)->GetId());

    const std::string path = m_folder.Path("sets.bin");
    WriteDataFile(path, [&](cFile& file) { group.Write(file); });
    gcRegionSetGroup* const read = gcRegionSetGroup::New(cMemPool::GetPoolFromPtr(&m_map), nullptr);
    cFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(read->Read(file, cMemPool::GetPoolFromPtr(&m_map)));
    ASSERT_EQ(read->GetNumRegionSets(), 2);
    // The id is part of the stored form, so a set read back has its old id and not a fresh one.
    EXPECT_EQ(read->GetRegionSet(0)->GetId(), first.GetId());
    EXPECT_EQ(read->GetRegionSet(0)->GetRegion(1), Region(2));
    EXPECT_FALSE(read->GetRegionSet(1)->GetRegion(1).IsValid());
    delete read;
}

// A stored count of regions: up to two are taken, the rest left empty; more fails the read
// and leaves the set as it was.
TEST_F(RegionSetTest, AStoredCountAboveTwoIsRefused)
{
    const struct {
        uint32_t count;
        bool read;
    } cases[] = {{0, true}, {1, true}, {2, true}, {3, false}, {0xFFFFFFFFu, false}};
    for (const auto& c : cases) {
        const std::string path = m_folder.Path("set.bin");
        // The block is laid out by hand: the set's cBase part, an odd id, the count, then the
        // GUIDs.
        WriteDataFile(path, [&](cFile& file) {
            cWriteBlock block(file, gcRegionSet::kVersion);
            const gcRegionSet blank(nullptr);
            blank.cBase::Write(file);
            block.Write(0x1235u);
            block.Write(c.count);
            // At most three GUIDs follow the count, so the case of 0xFFFFFFFF still makes a small
            // file.
            for (uint32_t i = 0; i < std::min(c.count, 3u); ++i) {
                Region(i + 1).Write(block);
            }
        });
        // Regions 7 and 8 are there beforehand so that leftovers show: a count of 1 must empty
        // slot 1, and a refused read must leave 7 in slot 0.
        gcRegionSet* const set = NewSet(7, 8);
        const uint32_t id = set->GetId();
        cFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        EXPECT_EQ(set->Read(file, cMemPool::GetPoolFromPtr(&m_map)), c.read) << c.count;
        if (c.read) {
            EXPECT_EQ(set->GetId(), 0x1235u);
            EXPECT_EQ(set->GetRegion(0).IsValid(), c.count >= 1);
            EXPECT_EQ(set->GetRegion(1).IsValid(), c.count >= 2);
        } else {
            EXPECT_EQ(set->GetId(), id);
            EXPECT_EQ(set->GetRegion(0), Region(7));
        }
        delete set;
    }
}

// The list runs group by group, set by set, region 0 before 1, each GUID once, empty ones
// left out; a region's index is its place there.
TEST_F(RegionSetTest, TheRegionListHoldsEachRegionOnceInOrderAndGivesItsIndex)
{
    // Group A gives 1, 2, then 3, as 2 is already listed. Group B gives 4 after its empty slot,
    // then 5, as 1 is already listed.
    AddGroup("A", {{1, 2}, {2, 3}});
    AddGroup("B", {{0, 4}, {1, 5}});
    cGUIDT<gcRegion> list[gcMap::kMaxRegions];
    ASSERT_EQ(m_map.FillRegionList(list, gcMap::kMaxRegions), 5);
    const uint32_t order[] = {1, 2, 3, 4, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list[i], Region(order[i])) << i;
        EXPECT_EQ(m_map.GetRegionIndex(Region(order[i])), i);
    }
    // The capacity passed in caps the result, though five regions exist.
    EXPECT_EQ(m_map.FillRegionList(list, 2), 2);
    EXPECT_EQ(m_map.GetRegionIndex(Region(9)), -1);
    EXPECT_EQ(m_map.GetRegionIndex(cGUIDT<gcRegion>()), -1);
    EXPECT_TRUE(m_map.HasRegion(Region(4)));
    EXPECT_FALSE(m_map.HasRegion(Region(9)));

    m_map.Reset(cMemPool::GetPoolFromPtr(&m_map), false);
    EXPECT_EQ(m_map.GetRegionStateOffsets().GetSize(), 5);
}

TEST_F(RegionSetTest, SetsAreFoundByIdOrByAPairHoldingBoth)
{
    AddGroup("A", {{1, 2}});
    gcRegionSetGroup& second = AddGroup("B", {{3, 4}, {2, 1}});
    int group = -1;
    int set = -1;
    ASSERT_TRUE(m_map.FindRegionSet(second.GetRegionSet(1)->GetId(), &group, &set));
    EXPECT_EQ(group, 1);
    EXPECT_EQ(set, 1);
    // The order within a pair does not count: {2, 1} finds {1, 2} in group 0 before the set in
    // group 1 that holds the same order.
    const cGUIDT<gcRegion> swapped[] = {Region(2), Region(1)};
    ASSERT_TRUE(m_map.FindRegionSet(swapped, &group, &set)); // the first in group order
    EXPECT_EQ(group, 0);
    EXPECT_EQ(set, 0);
    // Region 3 is in a set but 9 is not, and one match is not enough.
    const cGUIDT<gcRegion> half[] = {Region(3), Region(9)};
    EXPECT_FALSE(m_map.FindRegionSet(half, &group, &set));
    EXPECT_FALSE(m_map.FindRegionSet(2u, &group, &set)); // ids are odd
    EXPECT_EQ(m_map.GetRegionSet(1, 2), nullptr);
    EXPECT_EQ(m_map.GetRegionSet(-1, 0), nullptr);
}

TEST_F(RegionSetTest, NamesComeFromTheGroupAndTheRegionsAndAnUnknownIdIsQuestionMarks)
{
    gcRegionSetGroup& group = AddGroup("Docks", {{1, 2}});
    char name[256];
    m_map.GetRegionSetName(group.GetRegionSet(0)->GetId(), name);
    EXPECT_STREQ(name, "Docks: <not found>, <not found>"); // no region files are written
    m_map.GetRegionSetName(2u, name);
    EXPECT_STREQ(name, "???");
    group.GetRegionSetNameByIndex(5, name);
    EXPECT_STREQ(name, "???");
}

// The editor lets a region join a set once, and only a region the map knows unless it is
// picking from the region files.
TEST_F(RegionSetTest, ARegionIsAllowedOnceAndOnlyWhenTheMapKnowsIt)
{
    gcRegionSetGroup& group = AddGroup("A", {{1, 0}, {2, 0}});
    const gcRegionSet& set = *group.GetRegionSet(0);
    EXPECT_FALSE(gcRegionSet::IsRegionAllowed(Region(1), true, &set));
    // With true as the second argument a region the map does not know passes; with false it is
    // refused. Region 2 passes with false because the other set holds it.
    EXPECT_TRUE(gcRegionSet::IsRegionAllowed(Region(9), true, &set));
    EXPECT_FALSE(gcRegionSet::IsRegionAllowed(Region(9), false, &set));
    EXPECT_TRUE(gcRegionSet::IsRegionAllowed(Region(2), false, &set));
}

TEST_F(RegionSetTest, AnInitialRegionSetThatNoLongerExistsIsForgotten)
{
    gcRegionSetGroup& group = AddGroup("A", {{1, 2}, {3, 4}});
    const unsigned int kept = group.GetRegionSet(0)->GetId();
    m_map.SetInitialRegionSet(group.GetRegionSet(1)->GetId());
    // ReplaceRegionSet returns the set it took out, which the caller must delete. The new set has
    // another id, so the initial id now names nothing and the next call resets it to 0.
    delete group.ReplaceRegionSet(1, NewSet(5, 6));
    m_map.OnRegionSetChanged();
    EXPECT_EQ(m_map.GetInitialRegionSet(), 0u);
    m_map.SetInitialRegionSet(kept);
    m_map.OnRegionSetChanged();
    EXPECT_EQ(m_map.GetInitialRegionSet(), kept);
    // The group has sets 0 and 1, so index 2 replaces nothing and null comes back.
    EXPECT_EQ(group.ReplaceRegionSet(2, NewSet(7, 8)), nullptr);
}

} // namespace
