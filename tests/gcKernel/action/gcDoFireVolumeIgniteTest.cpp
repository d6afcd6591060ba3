// FireVolume Ignite: the five requests in kind order with their counts, made for a volume
// that resolves; its listing, its chain of six property groups and the order of its stored
// block.

#include "FireActionTestSupport.h"

#include "gcKernel/action/gcDoFireVolumeIgnite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using FireVolumeIgnite = gcDoFireVolumeIgnite;

// The group of the chain that ends at the class's group, by name.
const cPropertyGroup* GroupNamed(const char* name)
{
    // Walks from the class's last group up through its parents, so the group nearest the class
    // wins when two share a name. The walk does not stop at gcAction's group but at the end of the
    // chain, where the answer is null.
    for (const cPropertyGroup* group = FireVolumeIgnite::Properties(); group != nullptr; group = group->GetParent()) {
        // Made a std::string so that the characters are compared, not the pointers.
        if (std::string(group->GetName()) == name) {
            return group;
        }
    }
    return nullptr;
}

void SetCount(FireVolumeIgnite& action, const char* group, const char* name, int count)
{
    // An ASSERT needs a function that returns void, and on failure it leaves this function alone;
    // the calling test goes on.
    ASSERT_NE(GroupNamed(group), nullptr) << group;
    const cPropertyDesc* const record = GroupNamed(group)->FindProperty(name);
    ASSERT_NE(record, nullptr) << group << " " << name;
    // The count goes in through its property record, so the record's link to the right field is
    // tested along with the requests.
    EXPECT_TRUE(record->SetValue(action, count)) << name;
}

// The nine counts in the order the block stores them.
void SetAllCounts(FireVolumeIgnite& action, const int (&counts)[9])
{
    // Group and name are both needed, since "Count" appears under Fire Paths and under Gas Jets.
    // The index order has to match the stored block, because the storing test writes the same
    // array by hand.
    SetCount(action, "Dynamic Objects", "A Nodes", counts[0]);
    SetCount(action, "Dynamic Objects", "B Nodes", counts[1]);
    SetCount(action, "Dynamic Objects", "C Nodes", counts[2]);
    SetCount(action, "Dynamic Objects", "D Nodes", counts[3]);
    SetCount(action, "Explodeables", "Immediate", counts[4]);
    SetCount(action, "Explodeables", "Delayed", counts[5]);
    SetCount(action, "Fire Paths", "Count", counts[6]);
    SetCount(action, "Gas Jets", "Count", counts[7]);
    SetCount(action, "Surfaces", "Max Level", counts[8]);
}

std::vector<std::vector<int>> Requests(const FireVolumeIgnite& action)
{
    std::vector<std::vector<int>> requests;
    for (const FireVolumeIgnite::sRequest& r : action.GetRequests()) {
        // Flattened to the kind followed by its four counts, so that a mismatch prints as plain
        // numbers.
        requests.push_back({r.kind, r.counts[0], r.counts[1], r.counts[2], r.counts[3]});
    }
    return requests;
}

// Gives each test a new action, whose nine counts start at zero. The tests look at the requests
// that the action would make, which needs no volume, and at the answer of Evaluate separately.
class gcDoFireVolumeIgniteTest : public tFireActionTest {
protected:
    ~gcDoFireVolumeIgniteTest() override { delete m_action; }

    FireVolumeIgnite* m_action = FireVolumeIgnite::New(&m_pool, nullptr);
};

TEST_F(gcDoFireVolumeIgniteTest, AsksEachKindInOrderWithItsCountsEvenWhenAllAreZero)
{
    // Kinds 3 and 5 are never asked for. The other five are asked for even when all their counts
    // are zero.
    EXPECT_EQ(Requests(*m_action), (std::vector<std::vector<int>> {
                                       {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {6, 0, 0, 0, 0}}));
    // Nine different values show where each one lands: 1 to 4 go to kind 0, 5 and 6 to kind 1,
    // then 7, 8 and 9 to kinds 2, 4 and 6. Slots that a kind does not use stay 0.
    SetAllCounts(*m_action, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(Requests(*m_action), (std::vector<std::vector<int>> {
                                       {0, 1, 2, 3, 4}, {1, 5, 6, 0, 0}, {2, 7, 0, 0, 0}, {4, 8, 0, 0, 0}, {6, 9, 0, 0, 0}}));
}

TEST_F(gcDoFireVolumeIgniteTest, AnswersOneWithAVolumeOrWithout)
{
    SetAllCounts(*m_action, {1, 1, 1, 1, 1, 1, 1, 1, 2});
    {
        const auto frame = RunWith(m_volume);
        EXPECT_EQ(m_action->Evaluate(), 1.0f);
    }
    const auto frame = RunWith(nullptr);
    EXPECT_EQ(m_action->Evaluate(), 1.0f) << "no volume: nothing ignited";
}

TEST_F(gcDoFireVolumeIgniteTest, ListsItsVolumeAndShowsSixGroupsEachTheParentOfTheNext)
{
    EXPECT_EQ(TextOf(*m_action), "<Initiator>.Ignite()");

    std::vector<std::string> chain;
    for (const cPropertyGroup* group = FireVolumeIgnite::Properties(); group != gcAction::Properties();
         group = group->GetParent()) {
        // Stops the test if the chain ends without meeting gcAction's group, before the null is
        // followed.
        ASSERT_NE(group, nullptr);
        std::string names = std::string(group->GetName()) + ":";
        for (const cPropertyDesc* d = group->GetFirst(); d != nullptr; d = d->GetNext()) {
            names += std::string(" ") + d->GetName();
            // Leaves out the Fire Volume record, which is not a number; the nine counts all share
            // the range 0 to 1000.
            if (d->GetKind() == cPropertyKind_Int) {
                EXPECT_EQ(d->GetParams()->minimum, 0.0) << d->GetName();
                EXPECT_EQ(d->GetParams()->maximum, 1000.0) << d->GetName();
            }
        }
        // The walk runs from the last group to the first, so each is put in front to give the
        // order from parent to child.
        chain.insert(chain.begin(), names);
    }
    EXPECT_EQ(chain, (std::vector<std::string> {"General: Fire Volume", "Dynamic Objects: A Nodes B Nodes C Nodes D Nodes",
                         "Explodeables: Immediate Delayed", "Fire Paths: Count", "Gas Jets: Count",
                         "Surfaces: Max Level"}));
    // The action hands out the last group of the chain, from which all the others are reached
    // through their parents.
    EXPECT_EQ(m_action->GetProperties(), GroupNamed("Surfaces"));
}

TEST_F(gcDoFireVolumeIgniteTest, StoresTheVolumeThenTheNineCountsAndReadsOnlyVersionOne)
{
    // All different, so two counts swapped in the block would fail the byte comparison.
    const int counts[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};
    m_action->GetFireVolume().SetHelper(gcDesiredFireVolumeHelper(gcDesiredObjectHelper::kParticipant3));
    SetAllCounts(*m_action, counts);
    const auto byHand = [&](cWriteBlock& block) {
        m_action->GetFireVolume().Write(block.GetFile());
        for (const int count : counts) {
            block.Write(count);
        }
    };
    const Bytes expected = HandWritten(*m_action, 1, byHand);
    EXPECT_EQ(WriteDataFile(m_folder.Path("written.dat"), [&](cFile& file) { m_action->Write(file); }), expected);

    FireVolumeIgnite* const read = FireVolumeIgnite::New(&m_pool, nullptr);
    EXPECT_TRUE(ReadHandWritten(*read));
    // Comparing the requests covers all nine counts at once, since each of them appears in one
    // request.
    EXPECT_EQ(Requests(*read), Requests(*m_action));
    EXPECT_EQ(read->GetFireVolume().GetHelper(), m_action->GetFireVolume().GetHelper());
    HandWritten(*m_action, 2, byHand);
    const LogCapture log;
    EXPECT_FALSE(ReadHandWritten(*read));
    delete read;
}

} // namespace
