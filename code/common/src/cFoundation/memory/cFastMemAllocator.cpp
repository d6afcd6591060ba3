/*
 * Serves allocations by moving one cursor, m_current, up through the pool's range, and Reset gives
 * up all blocks at once by moving it back to the start. GetUsedSize is the cursor's distance from
 * the start, so it includes alignment padding.
 */
#include "cFoundation/memory/cFastMemAllocator.h"

#include <algorithm>

namespace {

uint64_t RoundUpToMultiple(uint64_t value, uint64_t multiple)
{
    // Works for a multiple that is no power of two, but not for 0: 13 to a multiple of 8 gives 20
    // / 8 * 8 = 16.
    return (value + multiple - 1) / multiple * multiple;
}

} // namespace

cFastMemAllocator::cFastMemAllocator(const char* name, unsigned int size, unsigned int flags, void* memory)
    : cMemAllocator(name, flags)
{
    if (size != 0) {
        AllocPoolMemory(size, memory);
    }
}

void cFastMemAllocator::Reset()
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    SetEnabledFlag();
    m_current = GetStartAddress();
}

unsigned int cFastMemAllocator::GetUsedSize() const
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    return unsigned(m_current - GetStartAddress());
}

void* cFastMemAllocator::Malloc(unsigned int size, int align, const char*, int)
{
    if (size == 0) {
        return nullptr;
    }
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    const uint64_t alignment = uint64_t(std::max(align, 4));
    const uint64_t result = RoundUpToMultiple(m_current, alignment);
    // Summed in 64 bits, so a huge size fails the end check instead of wrapping.
    const uint64_t next = result + RoundUpToMultiple(size, alignment);
    if (next > GetEndAddress()) {
        LogOutOfMemory(size);
        return nullptr;
    }
    m_current = uintptr_t(next);
    return reinterpret_cast<void*>(uintptr_t(result));
}
