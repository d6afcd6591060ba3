// The global allocation functions of the test programs that use CountAllocations or
// RefuseAllocations: they count while a counter lives, refuse while a refusal lives, and
// otherwise forward to malloc and free, as the standard ones do.

#include "support/CountingAllocator.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

// Atomics, because any thread of the program may allocate while a test changes these. Relaxed
// loads are enough in Allocate: each value stands alone and guards no other data.
std::atomic<bool> g_counting {false};
std::atomic<int> g_allocations {0};
// No limit: the test in Allocate is size >= limit, so only a request for SIZE_MAX bytes could
// still meet it.
constexpr std::size_t kRefuseNone = SIZE_MAX;
std::atomic<std::size_t> g_refusedFrom {kRefuseNone}; // bytes from which allocations fail

// Shared by every form of operator new. Returns null on failure and leaves it to the caller to
// throw or pass the null on; the forms without an alignment give 0, which takes the malloc path.
void* Allocate(std::size_t size, std::size_t alignment)
{
    // Counted before the refusal test, so a refused request counts too.
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (size >= g_refusedFrom.load(std::memory_order_relaxed)) {
        return nullptr;
    }
    // malloc(0) may return null, which the throwing forms would take for exhausted memory.
    if (size == 0) {
        size = 1;
    }
    if (alignment <= alignof(std::max_align_t)) {
        return std::malloc(size);
    }
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 100 bytes at 64
    // become 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

} // namespace

void* operator new(std::size_t size)
{
    void* const memory = Allocate(size, 0);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment)
{
    void* const memory = Allocate(size, std::size_t(alignment));
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return memory;
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return Allocate(size, std::size_t(alignment));
}
// free takes memory from both malloc and aligned_alloc, so no form of delete needs the size or
// alignment.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }

CountAllocations::CountAllocations()
{
    // Zeroed before counting starts, so that no allocation counted by another thread is wiped.
    g_allocations = 0;
    g_counting = true;
}

CountAllocations::~CountAllocations()
{
    g_counting = false;
}

int CountAllocations::Count() const
{
    return g_allocations.load();
}

RefuseAllocations::RefuseAllocations(std::size_t minBytes)
{
    // The limit is inclusive: 4096 refuses 4096 bytes and lets 4095 through, and 0 refuses
    // everything.
    g_refusedFrom = minBytes;
}

RefuseAllocations::~RefuseAllocations()
{
    // Lifts the limit altogether instead of restoring an earlier one, so refusals cannot nest.
    g_refusedFrom = kRefuseNone;
}
