#include "cFoundation/memory/cDynamicMemAllocator.h"

#include "cFoundation/memory/cLeakCheck.h"
#include "cFoundation/system/cLog.h"

#include "support/LoggedLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr unsigned int kBudget = 64 * 1024; // bytes; the range is twice as large

// A quiet allocator of kBudget bytes, and the log lines written while a test runs.
class cDynamicMemAllocatorTest : public testing::Test {
protected:
    void SetUp() override { m_previous = cLogSetCallback(CollectLoggedLine, &m_log); }
    void TearDown() override { cLogSetCallback(m_previous, nullptr); }

    // The whole range is one free block exactly when this much can be had at once.
    static unsigned int WholeRange(const cMemAllocator& allocator) { return allocator.GetAllocatedSize() - 32; }

    bool Logged(cLogType kind, const std::string& part) const
    {
        for (const auto& [k, text] : m_log) {
            if (k == kind && text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    cDynamicMemAllocator m_allocator{"Test", kBudget, cMemAllocator::kFlag_Quiet, nullptr};
    tLoggedLines m_log;
    cLogCallback m_previous = nullptr;
};

// Internal size: the request rounded up to 16, less 4, plus the alignment.
TEST_F(cDynamicMemAllocatorTest, UsedBytesCountTheInternalRequestSize)
{
    struct Case {
        unsigned int size;
        int align;
        unsigned int used;
    };
    for (const Case& c : {Case{100, 4, 112}, Case{100, 16, 124}, Case{1, 0, 16}, Case{16, 64, 76}}) {
        void* const p = m_allocator.Malloc(c.size, c.align, __FILE__, __LINE__);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(m_allocator.GetUsedSize(), c.used) << c.size << " bytes at " << c.align;
        m_allocator.Free(p);
        EXPECT_EQ(m_allocator.GetUsedSize(), 0u);
    }
    EXPECT_EQ(m_allocator.Malloc(0, 4, __FILE__, __LINE__), nullptr);
}

TEST_F(cDynamicMemAllocatorTest, AllocationsAreAlignedAndDoNotOverlap)
{
    std::vector<std::pair<uint8_t*, unsigned int>> blocks;
    for (int align : {4, 16, 32, 64, 128, 256, 4096}) {
        for (unsigned int size : {1u, 24u, 100u, 1000u}) {
            auto* const p = static_cast<uint8_t*>(m_allocator.Malloc(size, align, __FILE__, __LINE__));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % uintptr_t(align), 0u) << size << " bytes at " << align;
            std::memset(p, 0xA5, size);
            blocks.emplace_back(p, size);
        }
    }
    for (size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_TRUE(blocks[i - 1].first + blocks[i - 1].second <= blocks[i].first ||
                    blocks[i].first + blocks[i].second <= blocks[i - 1].first);
    }
    for (auto& [p, size] : blocks) {
        m_allocator.Free(p);
    }
    EXPECT_EQ(m_allocator.GetUsedSize(), 0u);
    EXPECT_NE(m_allocator.Malloc(WholeRange(m_allocator), 4, __FILE__, __LINE__), nullptr);
}

TEST_F(cDynamicMemAllocatorTest, AlignmentThatIsNoPowerOfTwoIsRefused)
{
    EXPECT_EQ(m_allocator.Malloc(16, 24, __FILE__, __LINE__), nullptr);
    EXPECT_TRUE(Logged(cLogType_Error, "refused alignment [24]"));
}

// Sequential allocations sit one after the other, 16 bytes of header apart.
TEST_F(cDynamicMemAllocatorTest, NeighboursMergeWhenFreedInEitherOrder)
{
    for (bool firstThenSecond : {true, false}) {
        auto* const a = static_cast<uint8_t*>(m_allocator.Malloc(64, 4, __FILE__, __LINE__));
        auto* const b = static_cast<uint8_t*>(m_allocator.Malloc(64, 4, __FILE__, __LINE__));
        void* const fence = m_allocator.Malloc(64, 4, __FILE__, __LINE__);
        ASSERT_EQ(b, a + 64 + 16);
        m_allocator.Free(firstThenSecond ? a : b);
        m_allocator.Free(firstThenSecond ? b : a);
        // The merged block holds both data areas and the header between them.
        EXPECT_EQ(m_allocator.Malloc(64 + 64 + 16, 4, __FILE__, __LINE__), a);
        m_allocator.Free(a);
        m_allocator.Free(fence);
        EXPECT_EQ(m_allocator.GetUsedSize(), 0u);
        EXPECT_NE(m_allocator.Malloc(WholeRange(m_allocator), 4, __FILE__, __LINE__), nullptr);
        m_allocator.Reset();
    }
}

// A freed block above the exact small bins waits for the next request of its size and comes
// back whole; while it waits it is neither used nor an allocation.
TEST_F(cDynamicMemAllocatorTest, AFreedBlockWaitsForTheNextRequestOfItsSize)
{
    for (unsigned int size : {300u, 1000u, 4000u}) {
        void* const a = m_allocator.Malloc(size, 16, __FILE__, __LINE__);
        void* const fence = m_allocator.Malloc(16, 16, __FILE__, __LINE__);
        ASSERT_NE(a, nullptr);
        const unsigned int fenceUsed = m_allocator.GetUsedSize() - (size + 15) / 16 * 16 - 12;
        m_allocator.Free(a);
        EXPECT_EQ(m_allocator.GetUsedSize(), fenceUsed) << size;
        m_log.clear();
        m_allocator.LogAllocations(true);
        EXPECT_TRUE(Logged(cLogType_Info, "Total allocations: [1]")) << size;
        EXPECT_EQ(m_allocator.Malloc(size, 16, __FILE__, __LINE__), a) << size;
        m_allocator.Free(a);
        m_allocator.Free(fence);
        EXPECT_EQ(m_allocator.GetUsedSize(), 0u);
        m_allocator.Reset();
    }
}

// Blocks waiting for a size nobody asks for again still serve other sizes: a request that
// finds no room in the bins merges them back first.
TEST_F(cDynamicMemAllocatorTest, WaitingBlocksServeOtherSizesOnceTheBinsRunShort)
{
    const auto fill = [](cDynamicMemAllocator& allocator, unsigned int size) {
        std::vector<void*> blocks;
        while (void* p = allocator.Malloc(size, 16, __FILE__, __LINE__)) {
            blocks.push_back(p);
        }
        return blocks;
    };
    const struct {
        unsigned int first;
        unsigned int then;
    } cases[] = {{1000, 2000}, {300, 4000}, {4000, 300}, {2000, 100}, {500, 500 + 8}};
    for (const auto& c : cases) {
        cDynamicMemAllocator fresh("Fresh", kBudget, cMemAllocator::kFlag_Quiet, nullptr);
        const size_t freshCount = fill(fresh, c.then).size();
        for (void* p : fill(m_allocator, c.first)) {
            m_allocator.Free(p);
        }
        // The waiting blocks were freed first, so they lie together at the start of the
        // range: merged back, they make one run apart from the rest, whose end can leave
        // room short of one more block.
        const std::vector<void*> then = fill(m_allocator, c.then);
        EXPECT_GE(then.size() + 1, freshCount) << c.first << " then " << c.then;
        EXPECT_LE(then.size(), freshCount) << c.first << " then " << c.then;
        for (void* p : then) {
            m_allocator.Free(p);
        }
        EXPECT_EQ(m_allocator.GetUsedSize(), 0u);
        EXPECT_NE(m_allocator.Malloc(WholeRange(m_allocator), 4, __FILE__, __LINE__), nullptr) << c.first;
        m_allocator.Reset();
    }
}

TEST_F(cDynamicMemAllocatorTest, ResetFreesEverythingAtOnce)
{
    for (int i = 0; i < 100; ++i) {
        ASSERT_NE(m_allocator.Malloc(200 + i, 16, __FILE__, __LINE__), nullptr);
    }
    m_allocator.Reset();
    EXPECT_EQ(m_allocator.GetUsedSize(), 0u);
    EXPECT_NE(m_allocator.Malloc(WholeRange(m_allocator), 4, __FILE__, __LINE__), nullptr);
}

TEST_F(cDynamicMemAllocatorTest, ExhaustionReturnsNullAndLogs)
{
    std::vector<void*> blocks;
    while (void* p = m_allocator.Malloc(4000, 16, __FILE__, __LINE__)) {
        blocks.push_back(p);
    }
    EXPECT_GT(blocks.size(), 16u); // the range is twice the budget
    EXPECT_TRUE(Logged(cLogType_Error, "Out of memory in [Test] attempting to allocate [4000] bytes."));
    m_allocator.Free(blocks.back());
    EXPECT_NE(m_allocator.Malloc(4000, 16, __FILE__, __LINE__), nullptr);
}

TEST_F(cDynamicMemAllocatorTest, WithoutMemoryEveryAllocationFails)
{
    cDynamicMemAllocator empty("Empty", 0, 0, nullptr);
    EXPECT_EQ(empty.Malloc(16, 4, __FILE__, __LINE__), nullptr);
    ASSERT_TRUE(empty.AllocPoolMemory(1024, nullptr));
    void* const p = empty.Malloc(16, 4, __FILE__, __LINE__);
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(empty.Contains(p));
    empty.FreePoolMemory();
    EXPECT_EQ(empty.GetStart(), nullptr);
    EXPECT_EQ(empty.GetUsedSize(), 0u);
    EXPECT_EQ(empty.Malloc(16, 4, __FILE__, __LINE__), nullptr);
}

TEST_F(cDynamicMemAllocatorTest, OversizedBlocksAndPoolsAreRefused)
{
    EXPECT_EQ(m_allocator.Malloc(0xFFFFFFF0u, 16, __FILE__, __LINE__), nullptr);
    EXPECT_EQ(m_allocator.Malloc(cDynamicMemAllocator::kMaxBlockSize, 4, __FILE__, __LINE__), nullptr);
    EXPECT_TRUE(Logged(cLogType_Error, "refused a block"));
    EXPECT_EQ(m_allocator.GetUsedSize(), 0u);

    cDynamicMemAllocator huge("Huge", 0, 0, nullptr);
    EXPECT_FALSE(huge.AllocPoolMemory(0x80000000u, nullptr));
    EXPECT_FALSE(huge.AllocPoolMemory(0xFFFFFFFFu, nullptr));
    EXPECT_TRUE(Logged(cLogType_Error, "budget of [2147483648] bytes is too large"));
    EXPECT_EQ(huge.GetStart(), nullptr);
    EXPECT_EQ(huge.GetAllocatedSize(), 0u);
    EXPECT_EQ(huge.Malloc(16, 4, __FILE__, __LINE__), nullptr);
}

TEST_F(cDynamicMemAllocatorTest, SuppliedMemoryIsUsedAndKept)
{
    alignas(16) static uint8_t memory[2 * 4096];
    cDynamicMemAllocator supplied("Supplied", 4096, 0, memory);
    EXPECT_EQ(supplied.GetStart(), memory);
    EXPECT_EQ(supplied.GetAllocatedSize(), sizeof(memory));
    void* const p = supplied.Malloc(100, 16, __FILE__, __LINE__);
    EXPECT_TRUE(p >= memory && p < memory + sizeof(memory));
    supplied.FreePoolMemory();
    EXPECT_EQ(supplied.GetStart(), nullptr);
    EXPECT_FALSE(supplied.AllocPoolMemory(4096, memory + 4));
}

TEST_F(cDynamicMemAllocatorTest, CallocZeroFillsAndRefusesOverflow)
{
    auto* const p = static_cast<uint8_t*>(m_allocator.Malloc(256, 4, __FILE__, __LINE__));
    std::memset(p, 0xFF, 256);
    m_allocator.Free(p);
    auto* const zeroed = static_cast<uint8_t*>(m_allocator.Calloc(16, 16, 4, __FILE__, __LINE__));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(zeroed[i], 0);
    }
    EXPECT_EQ(m_allocator.Calloc(0x10000, 0x10001, 4, __FILE__, __LINE__), nullptr);
}

// A range whose length is no multiple of 8 leaves its last bytes out of the blocks, so
// the walk over the blocks still ends on the end marker instead of running past it.
TEST_F(cDynamicMemAllocatorTest, RangesOfAnyLengthEndOnTheEndMarker)
{
    for (unsigned int budget : {1001u, 1002u, 1003u, 4099u}) {
        cDynamicMemAllocator allocator("Odd", budget, 0, nullptr);
        std::vector<void*> blocks;
        while (void* p = allocator.Malloc(40, 4, __FILE__, __LINE__)) {
            blocks.push_back(p);
        }
        ASSERT_FALSE(blocks.empty()) << budget;
        EXPECT_LE(reinterpret_cast<uintptr_t>(blocks.back()) + 40,
                  reinterpret_cast<uintptr_t>(allocator.GetStart()) + allocator.GetAllocatedSize());
        m_log.clear();
        allocator.LogAllocations(true);
        EXPECT_TRUE(Logged(cLogType_Info, "Total allocations: [" + std::to_string(blocks.size()) + "]")) << budget;
        for (void* p : blocks) {
            allocator.Free(p);
        }
        EXPECT_EQ(allocator.GetUsedSize(), 0u);
        // Freed in address order, the blocks merge back into the range they came from.
        size_t again = 0;
        while (allocator.Malloc(40, 4, __FILE__, __LINE__) != nullptr) {
            ++again;
        }
        EXPECT_EQ(again, blocks.size()) << budget;
    }
}

// Crossing the budget logs the allocation summary, crossing 95 % the warning; neither
// refuses, and a quiet allocator logs neither.
TEST_F(cDynamicMemAllocatorTest, BudgetCrossingsAreLoggedOnce)
{
    for (unsigned int flags : {0u, unsigned(cMemAllocator::kFlag_Quiet)}) {
        cDynamicMemAllocator allocator("Budget", 10000, flags, nullptr);
        std::vector<int> warnedAt;
        std::vector<int> summarisedAt;
        for (int i = 0; i < 90; ++i) {
            m_log.clear();
            ASSERT_NE(allocator.Malloc(100, 16, __FILE__, __LINE__), nullptr); // 124 bytes each
            for (const auto& [kind, text] : m_log) {
                if (kind == cLogType_Warning && text == "95% of allowed memory usage reached for: Budget") {
                    warnedAt.push_back(i);
                }
                if (kind == cLogType_Info && text == "Logging current memory allocations for: Budget.  ( 9920 In-Use )") {
                    summarisedAt.push_back(i);
                }
            }
        }
        const bool quiet = flags != 0;
        EXPECT_EQ(warnedAt, quiet ? std::vector<int>{} : std::vector<int>{76}); // 9424 < 9500 <= 9548
        EXPECT_EQ(summarisedAt, quiet ? std::vector<int>{} : std::vector<int>{80}); // 9920 < 10000 <= 10044
    }
}

// Several threads allocate and free mixed sizes in one thread-safe allocator; each block
// carries its owner's pattern, so an overlap or a lost block shows.
TEST_F(cDynamicMemAllocatorTest, ThreadSafeModeKeepsTheRangeConsistent)
{
    cDynamicMemAllocator shared("Shared", 4 * 1024 * 1024, cMemAllocator::kFlag_Quiet, nullptr);
    shared.SetThreadSafe(true);
    constexpr int kThreads = 4;
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&shared, &failures, t] {
            std::mt19937 random(1234 + t);
            std::vector<std::pair<uint8_t*, unsigned int>> live(64, {nullptr, 0});
            for (int step = 0; step < 20000; ++step) {
                auto& [p, size] = live[random() % live.size()];
                if (p != nullptr) {
                    for (unsigned int i = 0; i < size; ++i) {
                        failures[t] += p[i] != uint8_t(t + 1) ? 1 : 0;
                    }
                    shared.Free(p);
                    p = nullptr;
                }
                size = 16 + random() % 4080;
                const int align = (random() % 2) != 0 ? 16 : 64;
                p = static_cast<uint8_t*>(shared.Malloc(size, align, __FILE__, __LINE__));
                if (p == nullptr || reinterpret_cast<uintptr_t>(p) % uintptr_t(align) != 0) {
                    ++failures[t];
                    continue;
                }
                std::memset(p, t + 1, size);
            }
            for (auto& [p, size] : live) {
                shared.Free(p);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
    shared.SetThreadSafe(false);
    EXPECT_EQ(shared.GetUsedSize(), 0u);
    EXPECT_NE(shared.Malloc(WholeRange(shared), 4, __FILE__, __LINE__), nullptr);
}

// A scope shares the allocator for its life and leaves the mode it found: nested in another
// scope it keeps it thread-safe.
TEST_F(cDynamicMemAllocatorTest, AThreadSafeScopeLeavesTheModeItFound)
{
    cDynamicMemAllocator shared("Shared", 4096, cMemAllocator::kFlag_Quiet, nullptr);
    {
        const cMemThreadSafeScope outer(shared);
        EXPECT_TRUE(shared.IsThreadSafe());
        {
            const cMemThreadSafeScope inner(shared);
            EXPECT_TRUE(shared.IsThreadSafe());
        }
        EXPECT_TRUE(shared.IsThreadSafe());
    }
    EXPECT_FALSE(shared.IsThreadSafe());
}

#if defined(EMBERLAKE_VALIDATE)
// The consistency walk after each operation stops the program at the first broken tag;
// each case breaks one word of a live block's header by hand, as a stray write would.
TEST_F(cDynamicMemAllocatorTest, ConsistencyWalkCatchesBrokenTags)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        int wordBeforeData; // counted back from the data pointer; the header is 5 words
        uint32_t value;
        const char* message;
    };
    const Case cases[] = {
        {"marker", 4, 0x12340000, "a block header was overwritten"},
        {"requested size", 2, 12345, "used bytes disagree with the live blocks"},
        {"previous-free bit", 1, 0x10000000 | (112 / 4), "previous-free bit disagrees"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                auto* const a = static_cast<uint32_t*>(m_allocator.Malloc(100, 4, __FILE__, __LINE__));
                void* const b = m_allocator.Malloc(100, 4, __FILE__, __LINE__);
                *(a - c.wordBeforeData) = c.value;
                m_allocator.Free(b);
            },
            c.message)
            << c.what;
    }
}

// A block waiting for its size is still checked: freed twice, written after its free, or
// with its list link broken.
TEST_F(cDynamicMemAllocatorTest, ConsistencyWalkCatchesMisuseOfAWaitingBlock)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        int wordBeforeData; // of the freed block; 0 frees it twice instead
        uint32_t value;
        const char* message;
    };
    const Case cases[] = {
        {"second free", 0, 0, "not a live block of this allocator"},
        {"requested size", 2, 1000, "used bytes disagree with the live blocks"},
        {"list link", 3, 0, "a front list leaves the range or loops"},
    };
    for (const Case& c : cases) {
        EXPECT_DEATH(
            {
                auto* const a = static_cast<uint32_t*>(m_allocator.Malloc(1000, 4, __FILE__, __LINE__));
                void* const b = m_allocator.Malloc(1000, 4, __FILE__, __LINE__);
                m_allocator.Free(a);
                if (c.wordBeforeData == 0) {
                    m_allocator.Free(a);
                } else {
                    *(a - c.wordBeforeData) = c.value;
                }
                m_allocator.Free(b);
            },
            c.message)
            << c.what;
    }
}
#endif

// AddressSanitizer's runtime: linked exactly when the program is built with it.
extern "C" __attribute__((weak)) void __asan_init();

// The pools register their ranges whenever the leak checker runs, whichever compiler built them.
TEST(cLeakCheckTest, IsOnExactlyWhenAddressSanitizerIsLinked)
{
    EXPECT_EQ(C_LEAK_CHECK == 1, &__asan_init != nullptr);
}

#if C_LEAK_CHECK
// Leaves the only pointer to a heap block inside pool memory.
__attribute__((noinline)) void** HideHeapBlockIn(cMemAllocator& allocator)
{
    auto** const slot = static_cast<void**>(allocator.Malloc(sizeof(void*), 16, __FILE__, __LINE__));
    *slot = std::malloc(100);
    return slot;
}

__attribute__((noinline)) void ScrubStackAndRegisters()
{
    volatile uint8_t scratch[4096];
    for (volatile uint8_t& byte : scratch) {
        byte = 0;
    }
}

// Pool ranges are roots for the leak checker, so objects in pools may own heap memory.
TEST_F(cDynamicMemAllocatorTest, HeapMemoryHeldOnlyFromAPoolIsNoLeak)
{
    void** const slot = HideHeapBlockIn(m_allocator);
    ScrubStackAndRegisters();
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
    std::free(*slot);
}
#endif

} // namespace
