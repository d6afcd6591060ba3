/*
 * Links the pools into one ring under a shared lock and finds the pool that owns an address by
 * walking it. A pool enters the ring with its allocator and leaves it before that allocator's
 * range is freed. Joining, leaving and range changes all raise one counter in cMemAllocator, which
 * makes each thread's remembered lookup stale. Each pool also carries a small key and value table,
 * and two reports walk the ring to log usage.
 */
#include "cFoundation/memory/cMemPool.h"

#include "cFoundation/io/cCRC.h"
#include "cFoundation/system/cLock.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cStaticMemPool.h"

#include <cstring>

// Null before any dynamic initialiser runs, so a pool built by another file's static initialiser
// can already join.
cMemPool* cMemPool::s_pPoolList = nullptr;
cMemPool* cMemPool::s_pGlobalPool = nullptr;

namespace {

constexpr unsigned int kGlobalPoolSize = 32768; // bytes
constexpr int kUsageRuleLength = 65;

float Percent(unsigned int part, unsigned int whole)
{
    return whole == 0 ? 0.0f : float(part) * 100.0f / float(whole);
}

void LogUsageRule(char c)
{
    char rule[kUsageRuleLength + 1];
    std::memset(rule, c, kUsageRuleLength);
    rule[kUsageRuleLength] = '\0';
    cLogInfo_("%s", rule);
}

void LogUsageLine(const char* name, unsigned int used, unsigned int size)
{
    // The cast cuts the fraction off: 999 of 1000 bytes shows as 99.
    const int percent = size == 0 ? 0 : int(float(used) / float(size) * 100.0f);
    // Used can exceed size, because the allocator's range is larger than its budget. The unsigned
    // difference then wraps and the cast shows it as negative: 1500 used of 1000 prints -500.
    cLogInfo_("%30s %10i%% %10i %11i %11i", name, percent, int(used), int(size), int(size - used));
}

// The last pool this thread found for an address, and the addresses it answers for: while
// no allocator's range or state and no pool of the ring changed, an address in that range is
// that pool's without a walk of the ring.
struct FoundPool {
    uint64_t rangeChanges = 0; // cMemAllocator::GetRangeChanges() when found; 0: nothing found
    uintptr_t begin = 0;
    uintptr_t end = 0;
    cMemPool* pool = nullptr;
};
// One record per thread, so a hit needs no lock.
thread_local FoundPool t_lastFound;

// The global pool exists from the library's load on.
const cMemPool* const s_pGlobalPoolAtLoad = cMemPool::GetGlobalPool();

} // namespace

cMemPool::cMemPool(cMemAllocator* allocator, const char* name) : cMemPool(name)
{
    JoinRing(allocator);
}

cMemPool::cMemPool(const char* name)
{
    SetName(name);
}

cMemPool::~cMemPool()
{
    // If a derived destructor has already released the allocator, m_pAllocator is null by now and
    // the range is not freed a second time.
    ReleaseAllocator();
}

void cMemPool::JoinRing(cMemAllocator* allocator)
{
    // The allocator is set and the pool linked under one lock, so a walk that holds it never meets
    // a pool between the two steps.
    const cAutoLock hold(GetLock());
    m_pAllocator = allocator;
    Ring::Append(s_pPoolList, this);
    cMemAllocator::NoteRangeChange();
}

void cMemPool::LeaveRing()
{
    const cAutoLock hold(GetLock());
    Ring::Remove(s_pPoolList, this);
    cMemAllocator::NoteRangeChange();
}

// Leaves the ring first, so no lookup finds the pool while its range goes away.
void cMemPool::ReleaseAllocator()
{
    LeaveRing();
    if (m_pAllocator != nullptr) {
        // Logged while the range is still held, since the next call gives it back and resets the
        // allocator.
        m_pAllocator->LogAllocations(true);
        m_pAllocator->FreePoolMemory();
        m_pAllocator = nullptr;
    }
}

void cMemPool::SetName(const char* name)
{
    std::strncpy(m_name, name != nullptr ? name : "", kNameSize - 1);
    // strncpy writes no terminator when the name fills the space it was given.
    m_name[kNameSize - 1] = '\0';
    // The id comes from the stored name, so long names that differ only after the cut share an id.
    m_poolId = cCRC::Calc(m_name, int(std::strlen(m_name)), 0xFFFFFFFF);
}

bool cMemPool::SetValue(const cGUID& key, void* value)
{
    for (int i = 0; i < m_valueCount; ++i) {
        if (m_valueKeys[i] == key) {
            m_values[i] = value;
            return true;
        }
    }
    // Checked after the search, so a full table still accepts a new value for a key it holds.
    if (m_valueCount == kMaxValues) {
        cLogError_("cMemPool: [%s] holds %i values; key [0x%08x, 0x%08x] refused.", m_name, kMaxValues, key.word0,
                   key.word1);
        return false;
    }
    m_valueKeys[m_valueCount] = key;
    m_values[m_valueCount] = value;
    ++m_valueCount;
    return true;
}

bool cMemPool::GetValue(const cGUID& key, void** outValue) const
{
    for (int i = 0; i < m_valueCount; ++i) {
        if (m_valueKeys[i] == key) {
            *outValue = m_values[i];
            return true;
        }
    }
    *outValue = nullptr;
    return false;
}

cMemPool* cMemPool::GetGlobalPool()
{
    // Built by the first call, whichever static initialiser makes it, and later calls return the
    // same pool.
    static cStaticMemPool globalPool("Global", kGlobalPoolSize, 0);
    s_pGlobalPool = &globalPool;
    return s_pGlobalPool;
}

cMemPool* cMemPool::GetFirstMemPool()
{
    return s_pPoolList;
}

cMemPool* cMemPool::GetNextMemPool() const
{
    // The last pool links back to the head, and turning that into null is what ends the walks.
    return m_pNext == s_pPoolList ? nullptr : m_pNext;
}

cMemPool* cMemPool::GetPoolFromPtr(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    FoundPool& last = t_lastFound;
    // The counter starts at 1, so a record still holding 0 cannot match.
    if (last.rangeChanges == cMemAllocator::GetRangeChanges() && address >= last.begin && address < last.end) {
        return last.pool;
    }
    // Contains may take the allocator's lock while this one is held, so code that needs both must
    // take the ring's lock first.
    const cAutoLock hold(GetLock());
    // Read before the walk: if a range changes meanwhile, the record is stored with the old count
    // and the next lookup walks again.
    const uint64_t rangeChanges = cMemAllocator::GetRangeChanges();
    for (cMemPool* pool = s_pPoolList; pool != nullptr; pool = pool->GetNextMemPool()) {
        if (pool->m_pAllocator != nullptr && pool->m_pAllocator->Contains(p)) {
            // A range that overlaps an earlier pool's (memory supplied from it) is not kept:
            // part of it answers to the earlier pool.
            if (!OverlapsEarlierPool(pool)) {
                const uintptr_t begin = reinterpret_cast<uintptr_t>(pool->m_pAllocator->GetStart());
                last = {rangeChanges, begin, begin + pool->m_pAllocator->GetAllocatedSize(), pool};
            }
            return pool;
        }
    }
    // A miss is not remembered. Addresses of a disabled allocator also end here unless another
    // pool contains them.
    return nullptr;
}

// The caller holds the ring's lock, and found must be in the ring, or the walk would run past its
// end.
bool cMemPool::OverlapsEarlierPool(const cMemPool* found)
{
    const uintptr_t begin = reinterpret_cast<uintptr_t>(found->m_pAllocator->GetStart());
    const uintptr_t end = begin + found->m_pAllocator->GetAllocatedSize();
    for (const cMemPool* pool = s_pPoolList; pool != found; pool = pool->GetNextMemPool()) {
        const cMemAllocator* const allocator = pool->m_pAllocator;
        if (allocator == nullptr) {
            continue;
        }
        const uintptr_t start = reinterpret_cast<uintptr_t>(allocator->GetStart());
        // Ranges exclude their end: 0x1000 to 0x3000 overlaps 0x2000 to 0x4000, but not a range
        // that starts at 0x3000. An allocator without a range has start and size 0 and never
        // overlaps.
        if (start < end && begin < start + allocator->GetAllocatedSize()) {
            return true;
        }
    }
    return false;
}

float cMemPool::GetSizeScale()
{
    return float(cMemAllocator::kSizeScale);
}

// Made on first use, so pools built by any library's static initialisers find it.
const cLock& cMemPool::GetLock()
{
    static const cLock lock;
    return lock;
}

void cMemPool::LogPoolStats()
{
    const cAutoLock hold(GetLock());
    unsigned int totalUsed = 0;
    unsigned int totalSize = 0;
    // Disabled allocators are counted here, while LogPoolUsage skips them, so the totals of the
    // two reports can differ.
    for (const cMemPool* pool = s_pPoolList; pool != nullptr; pool = pool->GetNextMemPool()) {
        if (pool->m_pAllocator == nullptr) {
            continue;
        }
        const unsigned int used = pool->m_pAllocator->GetUsedSize();
        const unsigned int size = pool->m_pAllocator->GetSize();
        cLogInfo_("[%20s] %8i/%8i ( %5.1f%% )", pool->m_name, int(used), int(size), Percent(used, size));
        totalUsed += used;
        totalSize += size;
    }
    if (totalSize != 0) {
        cLogInfo_("Total: %i/%i ( %4.1f%% )", int(totalUsed), int(totalSize), Percent(totalUsed, totalSize));
    }
}

void cMemPool::LogPoolUsage()
{
    LogUsageRule('=');
    cLogInfo_("%30s %10s%% %10s %11s %11s", "Name", "% Used", "Used Bytes", "Alloc Bytes", "Avail Bytes");
    LogUsageRule('-');
    unsigned int totalUsed = 0;
    unsigned int totalSize = 0;
    {
        // Held only for the walk, as the lines after it use nothing but the local totals.
        const cAutoLock hold(GetLock());
        for (const cMemPool* pool = s_pPoolList; pool != nullptr; pool = pool->GetNextMemPool()) {
            if (pool->m_pAllocator == nullptr || !pool->m_pAllocator->IsEnabled()) {
                continue;
            }
            const unsigned int used = pool->m_pAllocator->GetUsedSize();
            const unsigned int size = pool->m_pAllocator->GetSize();
            LogUsageLine(pool->m_name, used, size);
            totalUsed += used;
            totalSize += size;
        }
    }
    LogUsageRule('-');
    LogUsageLine("Total", totalUsed, totalSize);
    LogUsageRule('=');
}
