#include "cFoundation/memory/cMemBlockAllocation.h"

#include "cFoundation/memory/cDynamicMemAllocator.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

#include "support/LoggedLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A pool to open blocks on; every test ends with the pool's range whole again.
class cMemBlockAllocationTest : public testing::Test {
protected:
    void SetUp() override { m_previous = cLogSetCallback(CollectLoggedLine, &m_log); }
    void TearDown() override
    {
        EXPECT_EQ(Allocator()->GetUsedSize(), 0u);
        EXPECT_NE(Allocator()->Malloc(Allocator()->GetAllocatedSize() - 32, 4, __FILE__, __LINE__), nullptr)
            << "the range did not merge back into one block";
        cLogSetCallback(m_previous, nullptr);
    }

    cDynamicMemAllocator* Allocator() { return static_cast<cDynamicMemAllocator*>(m_pool.GetAllocator()); }
    void* Alloc(unsigned int size) { return Allocator()->Malloc(size, 16, __FILE__, __LINE__); }

    cDynamicMemPool m_pool{"Blocks", 64 * 1024, cMemAllocator::kFlag_Quiet};
    tLoggedLines m_log;
    cLogCallback m_previous = nullptr;
};

struct Node : cMemPoolAllocated {
    Node* next = nullptr;
    uint8_t payload[40] = {};
};

// Spawning: the graph is carved from one chunk whose start is the first object; frees
// inside the chunk are ignored; adopting the chunk and ending that scope frees it whole.
TEST_F(cMemBlockAllocationTest, AGraphIsOneChunkAndItsDestructionOneFree)
{
    Node* root = nullptr;
    {
        cMemBlockAllocation block(&m_pool, 1024, true);
        ASSERT_TRUE(block);
        const unsigned int usedByChunk = Allocator()->GetUsedSize();
        EXPECT_EQ(usedByChunk, 1024u + 12u);
        EXPECT_EQ(Allocator()->GetBlock(), &block);
        root = new (&m_pool, __FILE__, __LINE__) Node;
        EXPECT_EQ(static_cast<void*>(root), block.GeData());
        Node* tail = root;
        for (int i = 0; i < 5; ++i) {
            tail->next = new (&m_pool, __FILE__, __LINE__) Node;
            ASSERT_TRUE(cDynamicMemAllocator::BlockContains(&block, tail->next));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(tail->next) % 16, 0u);
            tail = tail->next;
        }
        EXPECT_EQ(Allocator()->GetUsedSize(), usedByChunk);
        delete tail->next; // null
        {
            const cMemBlockSuspend suspend(&m_pool);
            void* const bypass = Alloc(8);
            EXPECT_FALSE(cDynamicMemAllocator::BlockContains(&block, bypass));
            Allocator()->Free(bypass);
        }
        void* const inside = Alloc(8);
        EXPECT_TRUE(cDynamicMemAllocator::BlockContains(&block, inside));
        Allocator()->Free(inside); // ignored: inside the chunk
        EXPECT_EQ(Allocator()->GetUsedSize(), usedByChunk);
    }
    EXPECT_EQ(Allocator()->GetBlock(), nullptr);
    {
        cMemBlockAllocation adopted(root, true);
        for (Node* node = root; node != nullptr;) {
            Node* const next = node->next;
            delete node;
            node = next;
        }
        EXPECT_NE(Allocator()->GetUsedSize(), 0u) << "frees inside the adopted chunk wait for its end";
    }
}

TEST_F(cMemBlockAllocationTest, MeasuringBlockAllocatesNormally)
{
    cMemBlockAllocation block(&m_pool, 0, false);
    EXPECT_FALSE(block);
    void* const a = Alloc(100);
    void* const b = Alloc(100);
    EXPECT_EQ(Allocator()->GetUsedSize(), 2u * 124u);
    Allocator()->Free(a);
    Allocator()->Free(b);
}

// A chunk sized from a wrong stored size must not be overrun: what does not fit comes
// from the free lists, and the blocks after the chunk stay intact.
TEST_F(cMemBlockAllocationTest, AnUndersizedChunkIsNeverOverrun)
{
    cMemBlockAllocation block(&m_pool, 64, true);
    ASSERT_TRUE(block);
    void* const first = Alloc(32);
    EXPECT_EQ(first, block.GeData());
    auto* const big = static_cast<uint8_t*>(Alloc(1000));
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(cDynamicMemAllocator::BlockContains(&block, big));
    std::memset(big, 0xEE, 1000);
    EXPECT_EQ(m_log.size(), 1u);
    Allocator()->Free(big);
    Allocator()->Free(first); // ignored: inside the chunk
    {
        cMemBlockAllocation adopted(block.GeData(), true);
    }
}

TEST_F(cMemBlockAllocationTest, AChunkThatCannotBeHadLeavesTheBlockEmpty)
{
    cMemBlockAllocation block(&m_pool, 1024 * 1024, true);
    EXPECT_FALSE(block);
    EXPECT_EQ(block.GeData(), nullptr);
    void* const p = Alloc(32);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(cDynamicMemAllocator::BlockContains(&block, p));
    Allocator()->Free(p);
}

TEST_F(cMemBlockAllocationTest, NestedBlocksRestoreTheOuterOne)
{
    cMemBlockAllocation outer(&m_pool, 256, true);
    {
        cMemBlockAllocation inner(&m_pool, 256, true);
        EXPECT_EQ(Allocator()->GetBlock(), &inner);
        EXPECT_TRUE(cDynamicMemAllocator::BlockContains(&inner, Alloc(16)));
        cMemBlockAllocation freeInner(inner.GeData(), true);
    }
    EXPECT_EQ(Allocator()->GetBlock(), &outer);
    EXPECT_TRUE(cDynamicMemAllocator::BlockContains(&outer, Alloc(16)));
    cMemBlockAllocation freeOuter(outer.GeData(), true);
}

// The block belongs to its thread: another thread allocates and frees through the free
// lists and cannot open a block of its own.
TEST_F(cMemBlockAllocationTest, OtherThreadsBypassTheBlock)
{
    Allocator()->SetThreadSafe(true);
    {
        cMemBlockAllocation block(&m_pool, 256, true);
        void* const chunk = block.GeData();
        std::thread other([&] {
            EXPECT_EQ(Allocator()->GetBlock(), nullptr);
            cMemBlockAllocation refused(&m_pool, 64, true);
            EXPECT_FALSE(refused);
            void* const p = Alloc(16);
            EXPECT_FALSE(cDynamicMemAllocator::BlockContains(&block, p));
            Allocator()->Free(p);
            Allocator()->Free(chunk); // not the owner: freed for real
        });
        other.join();
        EXPECT_EQ(Allocator()->GetUsedSize(), 0u);
        EXPECT_EQ(Allocator()->GetBlock(), &block);
    }
    Allocator()->SetThreadSafe(false);
}

TEST_F(cMemBlockAllocationTest, AdoptingAChunkOutsideEveryPoolDoesNothing)
{
    int onStack = 0;
    cMemBlockAllocation adopted(&onStack, true);
    EXPECT_EQ(Allocator()->GetBlock(), nullptr);
}

} // namespace
