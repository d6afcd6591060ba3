#include "cFoundation/container/cRing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A member of two rings at once: one through two fields, one through a cRingLinks.
struct tMember {
    int key = 0;
    tMember* next = nullptr;
    tMember* prev = nullptr;
    cRingLinks<tMember> other;
};

using tRing = cRing<tMember, cRingFields<&tMember::next, &tMember::prev>>;
using tOtherRing = cRing<tMember, cRingLinksField<&tMember::other>>;

// The links of one of the two rings, picked when the links are made.
class tPickedLinks {
public:
    explicit tPickedLinks(bool other) : m_bOther(other) {}
    template <class M>
    auto& Next(M& member) const
    {
        return m_bOther ? member.other.next : member.next;
    }
    template <class M>
    auto& Prev(M& member) const
    {
        return m_bOther ? member.other.prev : member.prev;
    }

private:
    bool m_bOther;
};

// The keys from head along the next links, checking that each previous link points back.
std::vector<int> Keys(tMember* head)
{
    std::vector<int> keys;
    tRing::ForEach(head, [&](tMember* member) {
        EXPECT_EQ(member->next->prev, member);
        keys.push_back(member->key);
    });
    return keys;
}

class cRingTest : public testing::Test {
protected:
    cRingTest()
    {
        for (int i = 0; i < 5; ++i) {
            members[i].key = i;
        }
    }
    // Members 0 to count - 1 appended in order.
    void AppendAll(int count)
    {
        for (int i = 0; i < count; ++i) {
            tRing::Append(head, &members[i]);
        }
    }

    tMember members[5];
    tMember* head = nullptr;
};

} // namespace

TEST_F(cRingTest, MembersJoinAtTheEndAndTheNextTakesOverFromALeavingHead)
{
    tRing::Append(head, &members[0]);
    EXPECT_EQ(members[0].next, &members[0]) << "a ring of one";
    EXPECT_EQ(members[0].prev, &members[0]);
    AppendAll(3);
    EXPECT_EQ(Keys(head), (std::vector<int> {0, 1, 2})) << "appending a linked member changes nothing";
    tRing::InsertBefore(&members[2], &members[3]);
    EXPECT_EQ(Keys(head), (std::vector<int> {0, 1, 3, 2}));

    tRing::Remove(head, &members[0]);
    EXPECT_EQ(head, &members[1]);
    EXPECT_FALSE(tRing::IsLinked(members[0]));
    EXPECT_EQ(members[0].prev, nullptr);
    tRing::Remove(head, &members[0]);
    tRing::Remove(head, &members[3]);
    EXPECT_EQ(Keys(head), (std::vector<int> {1, 2})) << "removing an unlinked member changes nothing";
    tRing::Remove(head, &members[1]);
    tRing::Remove(head, &members[2]);
    EXPECT_EQ(head, nullptr);
}

TEST_F(cRingTest, AForwardWalkReachesMembersThatJoinWhileItRunsAndStopsOnFalse)
{
    AppendAll(2);
    std::vector<int> seen;
    tRing::ForEach(head, [&](tMember* member) {
        seen.push_back(member->key);
        if (member->key == 1) {
            tRing::Append(head, &members[4]); // joins while the last member is visited
        }
    });
    EXPECT_EQ(seen, (std::vector<int> {0, 1, 4}));

    seen.clear();
    tRing::ForEach(head, [&](tMember* member) {
        seen.push_back(member->key);
        return member->key != 1;
    });
    EXPECT_EQ(seen, (std::vector<int> {0, 1}));
}

TEST_F(cRingTest, ABackwardWalkTakesTheHeadThenTheNewestAndLetsTheVisitedLeave)
{
    AppendAll(4);
    std::vector<int> seen;
    tRing::ForEachBackward(head, [&](tMember* member) {
        seen.push_back(member->key);
        if (member != head) {
            tRing::Remove(head, member);
        }
    });
    EXPECT_EQ(seen, (std::vector<int> {0, 3, 2, 1}));
    EXPECT_EQ(Keys(head), (std::vector<int> {0}));
}

// Runs of one, two and four merged: 3 1 2 1 0 sorts to 0 1 1 2 3, the later 1 (from the
// second run when the two meet) first.
TEST_F(cRingTest, SortIsABottomUpMergeThatPutsTheSecondRunFirstOnTies)
{
    const int keys[5] = {3, 1, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        members[i].key = keys[i];
    }
    AppendAll(5);
    head = tRing::Sort(head, [](const tMember& a, const tMember& b) { return a.key < b.key; });
    EXPECT_EQ(Keys(head), (std::vector<int> {0, 1, 1, 2, 3}));
    EXPECT_EQ(head, &members[4]);
    EXPECT_EQ(head->next, &members[3]) << "of the two 1s, the second run's comes first";
    EXPECT_EQ(head->prev, &members[0]) << "the ring is closed both ways";
    EXPECT_EQ(tRing::Sort(nullptr, [](const tMember&, const tMember&) { return false; }), nullptr);
}

// Rings through other links of the same members stay apart, whether the links are fixed by
// the ring's type or picked by a links object handed to each call.
TEST_F(cRingTest, RingsThroughOtherLinksOfTheSameMembersStayApart)
{
    AppendAll(3);
    tMember* otherHead = nullptr;
    tOtherRing::Append(otherHead, &members[2]);
    tOtherRing::Append(otherHead, &members[0]);
    using tPickedRing = cRing<tMember, tPickedLinks>;
    tMember* pickedHead = nullptr;
    const tPickedLinks picked(true);
    EXPECT_TRUE(tPickedRing::IsLinked(members[0], picked));
    EXPECT_FALSE(tPickedRing::IsLinked(members[1], picked));
    tPickedRing::Remove(otherHead, &members[2], picked);
    EXPECT_EQ(otherHead, &members[0]);
    tPickedRing::Append(pickedHead, &members[1], tPickedLinks(false));
    EXPECT_EQ(pickedHead, nullptr) << "member 1 is in the ring of the first links already";
    EXPECT_EQ(Keys(head), (std::vector<int> {0, 1, 2}));

    tMember copy = members[0];
    EXPECT_FALSE(tOtherRing::IsLinked(copy)) << "a copy of cRingLinks starts in no ring";
}
