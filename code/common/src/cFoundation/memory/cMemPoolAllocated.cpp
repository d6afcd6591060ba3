/*
 * Sends class-level new and delete through memory pools, with the system heap behind cGlobalNew.
 * The forms of new end in NewInPool, which asks the given pool's allocator. The forms of delete
 * end in cGlobalDelete, which finds the source of a block from its address, so the caller names no
 * pool.
 */
#include "cFoundation/memory/cMemPoolAllocated.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

void* NewInPool(std::size_t size, std::size_t align, cMemPool* pool, const char* file, int line)
{
    if (pool == nullptr) {
        cLogError_("cMemPoolAllocated: no pool for [%zu] bytes at %s:%i.", size, file, line);
        return nullptr;
    }
    // The allocator takes an unsigned size, so a larger request would wrap: 4294967312 bytes would
    // become 16 and the object would overrun its block.
    if (size > UINT32_MAX) {
        cLogError_("cMemPoolAllocated: [%s] refused [%zu] bytes at %s:%i.", pool->GetName(), size, file, line);
        return nullptr;
    }
    const std::size_t alignment = std::max(align, cMemPoolAllocated::kMinAlignment);
    return pool->GetAllocator()->Malloc(unsigned(size), int(alignment), file, line);
}

} // namespace

void* cGlobalNew(std::size_t size, std::size_t align) noexcept
{
    const std::size_t alignment = std::max(align, cMemPoolAllocated::kMinAlignment);
    void* p = nullptr;
    // Zero bytes may yield null from posix_memalign even on success, so an empty request asks for
    // one byte.
    return posix_memalign(&p, alignment, std::max<std::size_t>(size, 1)) == 0 ? p : nullptr;
}

void cGlobalDelete(void* p) noexcept
{
    if (p == nullptr) {
        return;
    }
    // The pool lookup must come first, since std::free on a block carved from a pool would corrupt
    // the heap.
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(p)) {
        pool->GetAllocator()->Free(p);
        return;
    }
    std::free(p);
}

// Being noexcept, a null result makes the new expression skip the constructor and yield null, so
// callers must test the pointer.
void* cMemPoolAllocated::operator new(std::size_t size, cMemPool* pool, const char* file, int line) noexcept
{
    return NewInPool(size, kMinAlignment, pool, file, line);
}

void* cMemPoolAllocated::operator new[](std::size_t size, cMemPool* pool, const char* file, int line) noexcept
{
    return NewInPool(size, kMinAlignment, pool, file, line);
}

void* cMemPoolAllocated::operator new(std::size_t size, std::align_val_t align, cMemPool* pool, const char* file,
                                      int line) noexcept
{
    return NewInPool(size, std::size_t(align), pool, file, line);
}

void* cMemPoolAllocated::operator new[](std::size_t size, std::align_val_t align, cMemPool* pool, const char* file,
                                        int line) noexcept
{
    return NewInPool(size, std::size_t(align), pool, file, line);
}

void cMemPoolAllocated::operator delete(void* p) noexcept
{
    cGlobalDelete(p);
}

void cMemPoolAllocated::operator delete[](void* p) noexcept
{
    cGlobalDelete(p);
}

void cMemPoolAllocated::operator delete(void* p, std::align_val_t) noexcept
{
    cGlobalDelete(p);
}

void cMemPoolAllocated::operator delete[](void* p, std::align_val_t) noexcept
{
    cGlobalDelete(p);
}
