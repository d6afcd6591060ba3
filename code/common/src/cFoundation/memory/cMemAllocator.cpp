#include "cFoundation/memory/cMemAllocator.h"

#include "cFoundation/memory/cLeakCheck.h"
#include "cFoundation/system/cLog.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

std::atomic<uint64_t> cMemAllocator::s_rangeChanges {1};

cMemAllocator::cMemAllocator(const char* name, unsigned int flags)
    : m_flags(flags), m_pName(name != nullptr ? name : "")
{
}

// An allocator destroyed while it still holds its range gives the range back, so a
// standalone allocator leaks no address space.
cMemAllocator::~cMemAllocator()
{
    ReleaseRange();
}

// Reset runs after the range changes in every case, so the allocator never keeps free
// blocks inside a range it no longer holds.
bool cMemAllocator::AllocPoolMemory(unsigned int size, void* memory)
{
    const cLockRef hold(m_lock, IsThreadSafe());
    ReleaseRange();
    const bool taken = TakeRange(size, memory);
    Reset();
    return taken;
}

bool cMemAllocator::TakeRange(unsigned int size, void* memory)
{
    const uint64_t allocatedSize = uint64_t(std::max(size, kMinSize)) * kSizeScale;
    if (allocatedSize > kMaxAllocatedSize) {
        cLogError_("cMemAllocator: [%s] budget of [%u] bytes is too large; at most [%u] bytes.", m_pName, size,
                   unsigned(kMaxAllocatedSize / kSizeScale));
        return false;
    }
    if (memory != nullptr) {
        if (reinterpret_cast<uintptr_t>(memory) % kSuppliedAlignment != 0) {
            cLogError_("cMemAllocator: [%s] supplied memory [%p] is not %u-byte aligned.", m_pName, memory,
                       unsigned(kSuppliedAlignment));
            return false;
        }
        m_flags.fetch_or(kFlag_Supplied, std::memory_order_relaxed);
    } else {
        memory = PlatformMalloc(unsigned(allocatedSize), 0);
        if (memory == nullptr) {
            cLogError_("cMemAllocator: [%s] the system refused a range of [%u] bytes.", m_pName,
                       unsigned(allocatedSize));
            return false;
        }
    }
    m_pStart.store(memory, std::memory_order_relaxed);
    m_allocatedSize.store(unsigned(allocatedSize), std::memory_order_relaxed);
    m_size.store(size, std::memory_order_relaxed);
    NoteRangeChange();
    return true;
}

void cMemAllocator::FreePoolMemory()
{
    const cLockRef hold(m_lock, IsThreadSafe());
    ReleaseRange();
    Reset();
}

void cMemAllocator::ReleaseRange()
{
    void* const start = GetStart();
    if (start != nullptr && (GetFlags() & kFlag_Supplied) == 0) {
        PlatformFree(start, GetAllocatedSize());
    }
    m_flags.fetch_and(~unsigned(kFlag_Supplied), std::memory_order_relaxed);
    m_pStart.store(nullptr, std::memory_order_relaxed);
    m_size.store(0, std::memory_order_relaxed);
    m_allocatedSize.store(0, std::memory_order_relaxed);
    NoteRangeChange();
}

void* cMemAllocator::Calloc(unsigned int count, unsigned int size, int align, const char* file, int line)
{
    const uint64_t total = uint64_t(count) * size;
    if (total > UINT32_MAX) {
        cLogError_("cMemAllocator: [%s] refused [%u] x [%u] bytes.", m_pName, count, size);
        return nullptr;
    }
    void* const p = Malloc(unsigned(total), align, file, line);
    if (p != nullptr) {
        std::memset(p, 0, size_t(total));
    }
    return p;
}

bool cMemAllocator::Contains(const void* p) const
{
    const cLockRef hold(m_lock, IsThreadSafe());
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    return IsEnabled() && address >= GetStartAddress() && address < GetEndAddress();
}

void cMemAllocator::Enable(bool enable)
{
    if (enable) {
        SetEnabledFlag();
    } else {
        m_flags.fetch_or(kFlag_Disabled, std::memory_order_relaxed);
        NoteRangeChange();
    }
}

void cMemAllocator::SetThreadSafe(bool threadSafe)
{
    const cAutoLock hold(m_lock);
    if (threadSafe) {
        m_flags.fetch_or(kFlag_ThreadSafe, std::memory_order_relaxed);
    } else {
        m_flags.fetch_and(~unsigned(kFlag_ThreadSafe), std::memory_order_relaxed);
    }
}

void cMemAllocator::LogOutOfMemory(unsigned int size) const
{
    cLogError_("Out of memory in [%s] attempting to allocate [%i] bytes. [%i] free", m_pName, int(size),
               int(GetAllocatedSize() - GetUsedSize()));
}

namespace {

constexpr unsigned int kPoolHugePageSize = 2u << 20; // bytes

} // namespace

// Reserved without swap backing: a pool's range is twice its budget and mostly untouched.
// Ranges of a huge page or more ask for huge pages: a pool's blocks spread over its range,
// and with small pages each header a free or an allocation reads costs a TLB miss of its
// own. The leak checker is told to look inside it, or heap memory that only pool objects
// point to would count as leaked.
void* cMemAllocator::PlatformMalloc(unsigned int size, unsigned int)
{
    if (size == 0) {
        return nullptr;
    }
    void* const p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
        return nullptr;
    }
    if (size >= kPoolHugePageSize) {
        madvise(p, size, MADV_HUGEPAGE);
    }
#if C_LEAK_CHECK
    __lsan_register_root_region(p, size);
#endif
    return p;
}

void cMemAllocator::PlatformFree(void* p, unsigned int size)
{
    if (p == nullptr) {
        return;
    }
#if C_LEAK_CHECK
    __lsan_unregister_root_region(p, size);
#endif
    munmap(p, size);
}
