#pragma once

// gcFireNewArray: the fixed arrays of the fire system's broad phase, count uninitialised
// elements of a trivial type in one allocation from pool; null for no pool, no room or a
// count below 1. Given back with cGlobalDelete.

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

#include <cstdint>
#include <type_traits>

template <class T>
T* gcFireNewArray(cMemPool* pool, int count)
{
    static_assert(std::is_trivially_destructible_v<T>, "gcFireNewArray: elements are never destroyed");
    const uint64_t size = uint64_t(count) * sizeof(T);
    if (pool == nullptr || count < 1 || size > UINT32_MAX) {
        return nullptr;
    }
    return static_cast<T*>(pool->GetAllocator()->Malloc(unsigned(size), int(alignof(T)), __FILE__, __LINE__));
}
