/*
 * Exercises memory pools: their names, the ring that links them, finding the pool that holds an
 * address, keyed values, usage logs, and the class and global forms of new and delete. The fixture
 * collects logged lines for the length of a test, so tests can check the log as well as return
 * values. Pools are mostly locals that leave the ring when destroyed, so the order in which pools
 * and the memory they stand in are declared or reset matters.
 */
#include "cFoundation/memory/cMemPool.h"

#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/memory/cFastMemAllocator.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/memory/cStaticMemPool.h"

#include "support/LoggedLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class cMemPoolTest : public testing::Test {
protected:
    // The setter hands back the callback it replaces, and TearDown restores that one so that no
    // later test logs into a destroyed m_log. Its context is not kept, so it goes back with a null
    // one.
    void SetUp() override { m_previous = cLogSetCallback(CollectLoggedLine, &m_log); }
    void TearDown() override { cLogSetCallback(m_previous, nullptr); }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& [kind, text] : m_log) {
            texts.push_back(text);
        }
        return texts;
    }

    tLoggedLines m_log;
    cLogCallback m_previous = nullptr;
};

// Compares addresses and does not look into wanted. The walk runs under the pools' lock and ends
// at null, not on coming back to the first pool.
bool IsInRing(const cMemPool* wanted)
{
    const cAutoLock hold(cMemPool::GetLock());
    for (const cMemPool* pool = cMemPool::GetFirstMemPool(); pool != nullptr; pool = pool->GetNextMemPool()) {
        if (pool == wanted) {
            return true;
        }
    }
    return false;
}

TEST_F(cMemPoolTest, GlobalPoolIsNamedGlobalAndIdIsTheNamesCrc)
{
    cMemPool* const global = cMemPool::GetGlobalPool();
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(cMemPool::GetGlobalPool(), global);
    EXPECT_STREQ(global->GetName(), "Global");
    EXPECT_EQ(global->GetPoolId(), 0xEFA98EB5u); // CRC-32 of the six bytes "Global"
    EXPECT_EQ(global->GetAllocator()->GetSize(), 32768u);
    EXPECT_TRUE(IsInRing(global));

    cStaticMemPool unnamed;
    EXPECT_STREQ(unnamed.GetName(), "");
    EXPECT_EQ(unnamed.GetPoolId(), 0u);
    // Names are cut to 31 characters: this one keeps "A name that is much longer than", and the
    // allocator has to carry the same cut name.
    unnamed.SetName("A name that is much longer than thirty-one characters");
    EXPECT_EQ(std::string(unnamed.GetName()), std::string("A name that is much longer than thirty-one characters", 31));
    EXPECT_STREQ(unnamed.GetAllocator()->GetName(), unnamed.GetName());
}

TEST_F(cMemPoolTest, PoolsJoinAndLeaveTheRing)
{
    auto first = std::make_unique<cDynamicMemPool>("First", 1024, 0);
    auto second = std::make_unique<cStaticMemPool>("Second", 1024, 0);
    EXPECT_TRUE(IsInRing(first.get()));
    EXPECT_TRUE(IsInRing(second.get()));
    first.reset();
    EXPECT_FALSE(IsInRing(first.get()));
    EXPECT_TRUE(IsInRing(second.get()));
    EXPECT_TRUE(IsInRing(cMemPool::GetGlobalPool()));
}

TEST_F(cMemPoolTest, PoolWithoutMemoryAllocatesNothingUntilGivenSome)
{
    // A size of 0 makes a pool that has no memory yet: Malloc gives null until AllocPoolMemory
    // supplies a range, and from then on addresses in it lead back to this pool.
    cDynamicMemPool pool("Later", 0, 0);
    EXPECT_EQ(pool.GetAllocator()->Malloc(16, 16, __FILE__, __LINE__), nullptr);
    ASSERT_TRUE(pool.GetAllocator()->AllocPoolMemory(4096, nullptr));
    void* const p = pool.GetAllocator()->Malloc(16, 16, __FILE__, __LINE__);
    EXPECT_NE(p, nullptr);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(p), &pool);
}

TEST_F(cMemPoolTest, GetPoolFromPtrFindsTheEnabledPoolThatHoldsThePointer)
{
    cStaticMemPool a("A", 4096, 0);
    cDynamicMemPool b("B", 4096, 0);
    void* const inA = a.GetAllocator()->Malloc(64, 16, __FILE__, __LINE__);
    void* const inB = b.GetAllocator()->Malloc(64, 16, __FILE__, __LINE__);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(inA), &a);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(inB), &b);
    const int onStack = 0;
    std::unique_ptr<int> onHeap = std::make_unique<int>(0);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(&onStack), nullptr);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(onHeap.get()), nullptr);

    b.GetAllocator()->Enable(false);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(inB), nullptr);
    b.GetAllocator()->Reset(); // re-enables
    // inB serves as a bare address here: the lookup goes by range, not by what is allocated at the
    // address.
    EXPECT_EQ(cMemPool::GetPoolFromPtr(inB), &b);
}

// The pool found for an address is kept for the next lookup; a range that moves, a pool that
// goes and a pool that answers for part of another's range are each seen.
TEST_F(cMemPoolTest, GetPoolFromPtrFollowsRangesThatMoveAndPoolsThatGo)
{
    // Static, so it outlives both pools that take it in turn, and sized by kSizeScale so that the
    // 4096 passed to AllocPoolMemory fits at whatever scale applies. innerRange below is sized the
    // same way.
    alignas(16) static unsigned char memory[4096 * cMemAllocator::kSizeScale];
    auto first = std::make_unique<cDynamicMemPool>("First", 0, 0);
    ASSERT_TRUE(first->GetAllocator()->AllocPoolMemory(4096, memory));
    EXPECT_EQ(cMemPool::GetPoolFromPtr(memory + 100), first.get());
    first.reset();
    // The lookup above found first; were it still remembered after its destruction, this would
    // return a dangling pointer.
    EXPECT_EQ(cMemPool::GetPoolFromPtr(memory + 100), nullptr);

    cDynamicMemPool second("Second", 0, 0);
    ASSERT_TRUE(second.GetAllocator()->AllocPoolMemory(4096, memory));
    EXPECT_EQ(cMemPool::GetPoolFromPtr(memory + 100), &second);
    ASSERT_TRUE(second.GetAllocator()->AllocPoolMemory(4096, nullptr)); // a range of its own
    EXPECT_EQ(cMemPool::GetPoolFromPtr(memory + 100), nullptr);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(second.GetAllocator()->GetStart()), &second);

    // Inner joins the ring before outer, then takes its range out of outer's: inner's
    // addresses are inner's however often outer's are looked up between.
    auto inner = std::make_unique<cDynamicMemPool>("Inner", 0, 0);
    cDynamicMemPool outer("Outer", 8192, 0);
    void* const innerRange = outer.GetAllocator()->Malloc(1024 * cMemAllocator::kSizeScale, 16, __FILE__, __LINE__);
    void* const inOuter = outer.GetAllocator()->Malloc(64, 16, __FILE__, __LINE__);
    ASSERT_NE(innerRange, nullptr);
    ASSERT_NE(inOuter, nullptr);
    ASSERT_TRUE(inner->GetAllocator()->AllocPoolMemory(1024, innerRange));
    void* const inInner = inner->GetAllocator()->Malloc(64, 16, __FILE__, __LINE__);
    // Two rounds make the lookups run outer, inner, outer, inner, so each pool is also looked up
    // straight after the other was found.
    for (int lookup = 0; lookup < 2; ++lookup) {
        EXPECT_EQ(cMemPool::GetPoolFromPtr(inOuter), &outer);
        EXPECT_EQ(cMemPool::GetPoolFromPtr(inInner), inner.get());
    }
    // Declared before outer, inner would by scope alone be destroyed after it, when the memory it
    // manages is already gone.
    inner.reset(); // before the range it stands in
}

TEST_F(cMemPoolTest, ValuesAreReplacedByKeyAndANinthKeyIsRefused)
{
    cStaticMemPool pool("Values", 1024, 0);
    int values[cMemPool::kMaxValues + 1] = {};
    // Starts non-null, so the check after the failed lookup proves that GetValue clears it.
    void* found = &values[0];
    EXPECT_FALSE(pool.GetValue({1, 2}, &found));
    EXPECT_EQ(found, nullptr);

    for (uint32_t i = 0; i < cMemPool::kMaxValues; ++i) {
        EXPECT_TRUE(pool.SetValue({i, ~i}, &values[i]));
    }
    // The pool is full by now, so this succeeds only because the key is already in a slot. The
    // single log line checked below comes from the refused key {100, 200}, so replacing logs
    // nothing.
    EXPECT_TRUE(pool.SetValue({3, ~3u}, &values[8])); // replaces, takes no new slot
    EXPECT_FALSE(pool.SetValue({100, 200}, &values[0]));
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].first, cLogType_Error);

    EXPECT_TRUE(pool.GetValue({3, ~3u}, &found));
    EXPECT_EQ(found, &values[8]);
    EXPECT_TRUE(pool.GetValue({7, ~7u}, &found));
    EXPECT_EQ(found, &values[7]);
    EXPECT_FALSE(pool.GetValue({100, 200}, &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_FALSE(pool.GetValue({3, 3}, &found)); // both words make the key
}

TEST_F(cMemPoolTest, DestroyingAPoolLogsWhatIsStillAllocated)
{
    {
        cStaticMemPool pool("Leaky", 4096, 0);
        pool.GetAllocator()->Malloc(100, 4, __FILE__, __LINE__);
        pool.GetAllocator()->Malloc(100, 4, __FILE__, __LINE__);
    }
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], std::string(62, '-'));
    // Each request for 100 bytes counts as 112 in use, so two make 224; the last line counts
    // blocks, not bytes.
    EXPECT_EQ(texts[1], "Logging current memory allocations for: Leaky.  ( 224 In-Use )");
    EXPECT_EQ(texts[2], "Total allocations: [2]");
}

TEST_F(cMemPoolTest, UsageLogsShowEveryPoolAndTheTotals)
{
    cStaticMemPool pool("Stats", 1000, 0);
    pool.GetAllocator()->Malloc(100, 4, __FILE__, __LINE__); // 112 bytes
    cMemPool::LogPoolStats();
    const std::vector<std::string> stats = Texts();
    // Searched for rather than indexed, as other pools such as the global one are in the ring too.
    // 112 of 1000 bytes gives the 11.2 percent.
    EXPECT_NE(std::find(stats.begin(), stats.end(), "[               Stats]      112/    1000 (  11.2% )"), stats.end());
    EXPECT_EQ(stats.back().rfind("Total: ", 0), 0u);

    m_log.clear();
    pool.GetAllocator()->Enable(false);
    cMemPool::LogPoolUsage();
    const std::vector<std::string> usage = Texts();
    // Guards the indexing below: three head lines, two foot lines and at least one between them.
    ASSERT_GE(usage.size(), 6u);
    EXPECT_EQ(usage[0], std::string(65, '='));
    EXPECT_EQ(usage[1], "                          Name     % Used% Used Bytes Alloc Bytes Avail Bytes");
    EXPECT_EQ(usage[2], std::string(65, '-'));
    for (const std::string& line : usage) {
        EXPECT_EQ(line.find("Stats"), std::string::npos) << "a disabled pool is left out";
    }
    EXPECT_EQ(usage[usage.size() - 2].find("                         Total "), 0u);
    EXPECT_EQ(usage.back(), std::string(65, '='));
}

TEST_F(cMemPoolTest, FastAllocatorBumpsAndResetsAtOnce)
{
    cFastMemAllocator fast("Fast", 256, 0, nullptr);
    cMemPool pool(&fast, "FastPool");
    auto* const a = static_cast<uint8_t*>(fast.Malloc(10, 4, __FILE__, __LINE__));
    auto* const b = static_cast<uint8_t*>(fast.Malloc(10, 16, __FILE__, __LINE__));
    EXPECT_EQ(a, fast.GetStart());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
    // b's 10 bytes are counted as 16. With a on a multiple of 16, b comes at a + 16 and ends at
    // 32, so the 480 free bytes reported below put the range at 512.
    EXPECT_EQ(fast.GetUsedSize(), unsigned(b + 16 - a));
    EXPECT_EQ(cMemPool::GetPoolFromPtr(b), &pool);
    EXPECT_EQ(fast.Malloc(512, 4, __FILE__, __LINE__), nullptr);
    ASSERT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_log[0].second, "Out of memory in [Fast] attempting to allocate [512] bytes. [480] free");
    fast.Reset();
    EXPECT_EQ(fast.GetUsedSize(), 0u);
    // The same request now takes the whole range from its start: Reset has given back both blocks
    // at once.
    EXPECT_EQ(fast.Malloc(512, 4, __FILE__, __LINE__), fast.GetStart());
}

struct Plain : cMemPoolAllocated {
    int value = 7;
};

struct alignas(64) WidePoolObject : cMemPoolAllocated {
    uint8_t bytes[100] = {};
};

// s_live rises with each constructor and falls with each destructor. The non-trivial destructor
// also makes new[] store the element count ahead of the array, so that delete[] knows how many to
// destroy.
struct Counted : cMemPoolAllocated {
    Counted() { ++s_live; }
    virtual ~Counted() { --s_live; }
    static inline int s_live = 0;
};

TEST_F(cMemPoolTest, ClassOperatorsAllocateAlignedInThePoolAndDeleteIntoIt)
{
    cDynamicMemPool pool("Objects", 64 * 1024, 0);
    cMemAllocator* const allocator = pool.GetAllocator();

    Plain* const plain = new (&pool, __FILE__, __LINE__) Plain;
    WidePoolObject* const wide = new (&pool, __FILE__, __LINE__) WidePoolObject;
    Counted* const array = new (&pool, __FILE__, __LINE__) Counted[5];
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(plain->value, 7);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plain) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(array) % alignof(Counted), 0u); // after the array cookie
    EXPECT_EQ(Counted::s_live, 5);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(wide), &pool);

    // The deletes name no pool; the used size coming back to 0 shows that the memory went to the
    // pool it came from, the array's included.
    delete plain;
    delete wide;
    delete[] array;
    EXPECT_EQ(Counted::s_live, 0);
    EXPECT_EQ(allocator->GetUsedSize(), 0u);
}

TEST_F(cMemPoolTest, ClassNewInAnExhaustedPoolYieldsNullAndConstructsNothing)
{
    cDynamicMemPool empty("Empty", 0, 0);
    // A new expression skips the constructor and yields null when a non-throwing operator new
    // returns null; s_live staying at 0 shows that no constructor ran.
    EXPECT_EQ(new (&empty, __FILE__, __LINE__) Counted, nullptr);
    EXPECT_EQ(new (static_cast<cMemPool*>(nullptr), __FILE__, __LINE__) Counted, nullptr);
    EXPECT_EQ(Counted::s_live, 0);
}

TEST_F(cMemPoolTest, GlobalNewTakesSystemMemoryAndGlobalDeleteFindsPools)
{
    cStaticMemPool pool("Global delete", 4096, 0);
    void* const system = cGlobalNew(24);
    void* const wide = cGlobalNew(24, 256);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(system) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % 256, 0u);
    EXPECT_EQ(cMemPool::GetPoolFromPtr(system), nullptr);
    cGlobalDelete(system);
    cGlobalDelete(wide);
    cGlobalDelete(nullptr);

    void* const pooled = pool.GetAllocator()->Malloc(40, 16, __FILE__, __LINE__);
    // Given an address from a pool, the same call returns the block to that pool, so the caller
    // need not know where the memory came from.
    cGlobalDelete(pooled);
    EXPECT_EQ(pool.GetAllocator()->GetUsedSize(), 0u);
}

} // namespace
