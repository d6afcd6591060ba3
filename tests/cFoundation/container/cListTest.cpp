/*
 * Tests a doubly linked list whose nodes come from a fixed node pool instead of being allocated
 * one by one. SetUp creates m_nodes with four nodes out of m_pool, and a list takes a node from
 * there on each add and gives it back on removal. Lists may share a node pool, so one list can use
 * up the nodes another needs. Forward and Backward read the same list through the next and the
 * previous links, so comparing them reveals a link mended on one side only.
 */
#include "cFoundation/container/cList.h"

#include "support/DataFileTestSupport.h"

#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cStaticMemPool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using IntList = cList<int>;

class cListTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_nodes.Create(kCapacity, &m_pool)); }

    static constexpr int kCapacity = 4;
    // Declared before m_nodes and therefore destroyed after it, so the memory of the nodes
    // outlasts the node pool.
    cStaticMemPool m_pool{"Lists", 4096, 0};
    IntList::cNodePool m_nodes;
};

std::vector<int> Forward(const IntList& list)
{
    std::vector<int> values;
    for (IntList::CIter node = list.GetHead(); node != nullptr; node = node->GetNext()) {
        values.push_back(node->GetValue());
    }
    return values;
}

std::vector<int> Backward(const IntList& list)
{
    std::vector<int> values;
    for (IntList::CIter node = list.GetTail(); node != nullptr; node = node->GetPrev()) {
        // Inserting at the front turns the walk from the tail back into list order, so the result
        // compares directly with Forward.
        values.insert(values.begin(), node->GetValue());
    }
    return values;
}

TEST_F(cListTest, CreateCarvesEveryNodeFromOneBlockInThePool)
{
    EXPECT_EQ(m_nodes.GetCapacity(), kCapacity);
    EXPECT_EQ(m_nodes.GetFreeCount(), kCapacity);
    IntList list(&m_nodes);
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);

    // The free chain runs in block order, so the nodes come out back to back.
    std::vector<IntList::CIter> nodes;
    for (int i = 0; i < kCapacity; ++i) {
        nodes.push_back(list.AddTail(i));
        ASSERT_NE(nodes.back(), nullptr);
        EXPECT_FALSE(nodes.back()->IsFree());
    }
    for (int i = 1; i < kCapacity; ++i) {
        // Node addresses differ by exactly one element, which holds only while the nodes lie in
        // one array and are handed out from its start.
        EXPECT_EQ(nodes[i], nodes[0] + i);
    }
    EXPECT_EQ(cMemPool::GetPoolFromPtr(nodes[0]), &m_pool);
    EXPECT_EQ(m_nodes.GetFreeCount(), 0);
}

TEST_F(cListTest, AddsLinkAtBothEndsAndBeforeAPosition)
{
    IntList list(&m_nodes);
    const IntList::CIter two = list.AddTail(2); // on an empty list: head and tail
    EXPECT_EQ(list.GetHead(), two);
    EXPECT_EQ(list.GetTail(), two);
    EXPECT_EQ(two->GetPrev(), nullptr);
    EXPECT_EQ(two->GetNext(), nullptr);
    list.AddHead(1);
    list.InsertBefore(two, 3);
    // A null position means the end. The list goes from 2 to 1 2, then 1 3 2, then 1 3 2 4.
    list.InsertBefore(nullptr, 4);
    EXPECT_EQ(Forward(list), (std::vector<int>{1, 3, 2, 4}));
    EXPECT_EQ(Backward(list), Forward(list));
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetMaxCount(), 4);
}

TEST_F(cListTest, RemoveUnlinksAndTheNodeIsReusedFirst)
{
    struct Case {
        int removed; // which of the three nodes
        std::vector<int> after;
    };
    // Head, middle and tail each take a different path when unlinking, since an end node also
    // moves the list's own head or tail.
    const Case cases[] = {{0, {2, 3}}, {1, {1, 3}}, {2, {1, 2}}};
    for (const Case& c : cases) {
        IntList list(&m_nodes);
        std::vector<IntList::CIter> nodes = {list.AddTail(1), list.AddTail(2), list.AddTail(3)};
        list.Remove(nodes[c.removed]);
        EXPECT_TRUE(nodes[c.removed]->IsFree());
        EXPECT_EQ(Forward(list), c.after);
        EXPECT_EQ(Backward(list), c.after);
        EXPECT_EQ(list.GetCount(), 2);
        // The maximum is a high-water mark: three nodes were linked at once, and removing one does
        // not lower it.
        EXPECT_EQ(list.GetMaxCount(), 3);
        EXPECT_EQ(m_nodes.GetFreeCount(), kCapacity - 2);
        EXPECT_EQ(list.AddHead(9), nodes[c.removed]) << "the free chain hands back the last node freed";
        // Gives the nodes back so that the next case starts with all four free; three adds would
        // otherwise run out.
        list.RemoveAll();
        EXPECT_EQ(m_nodes.GetFreeCount(), kCapacity);
    }

    IntList single(&m_nodes);
    single.Remove(single.AddHead(5));
    EXPECT_EQ(single.GetHead(), nullptr);
    EXPECT_EQ(single.GetTail(), nullptr);
    EXPECT_EQ(single.GetCount(), 0);
    EXPECT_EQ(single.GetMaxCount(), 1);
}

TEST_F(cListTest, ListsShareANodePoolAndNeverGrowPastIt)
{
    IntList first(&m_nodes);
    IntList second(&m_nodes);
    first.AddTail(1);
    first.AddTail(2);
    second.AddTail(3);
    second.AddTail(4);
    const LogCapture log;
    // Four nodes are in use across both lists, so either list fails with null, logs one message
    // and keeps its content.
    EXPECT_EQ(second.AddTail(5), nullptr);
    EXPECT_EQ(first.AddHead(0), nullptr);
    EXPECT_EQ(log.Messages().size(), 2u);
    EXPECT_EQ(Forward(first), (std::vector<int>{1, 2}));
    EXPECT_EQ(Forward(second), (std::vector<int>{3, 4}));

    // The node freed by one list is at once available to the other.
    first.Remove(first.GetHead());
    EXPECT_NE(second.AddTail(5), nullptr);
    EXPECT_EQ(Forward(second), (std::vector<int>{3, 4, 5}));
}

TEST_F(cListTest, CreateWithoutRoomOrPoolFails)
{
    const LogCapture log;
    cStaticMemPool small("Small", 256, cMemAllocator::kFlag_Quiet);
    cList<int>::cNodePool nodes;
    EXPECT_FALSE(nodes.Create(4, nullptr));
    // 100000 ints alone need far more than the 256 bytes of this pool. A failed Create leaves the
    // capacity at 0, and the same object can be created again, as happens below.
    EXPECT_FALSE(nodes.Create(100000, &small));
    EXPECT_EQ(nodes.GetCapacity(), 0);
    EXPECT_TRUE(nodes.Create(0, &small));
    EXPECT_EQ(nodes.GetFreeCount(), 0);

    // A node pool of one: the single node has no neighbours in the chain.
    ASSERT_TRUE(nodes.Create(1, &small));
    cList<int> list(&nodes);
    const cList<int>::CIter only = list.AddTail(7);
    ASSERT_NE(only, nullptr);
    EXPECT_EQ(list.AddTail(8), nullptr);
    // The two failed Creates and the refused AddTail account for three messages; the check allows
    // for more.
    EXPECT_GE(log.Messages().size(), 3u);
}

} // namespace
