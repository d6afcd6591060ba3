#pragma once

// Counts the heap allocations made while a HeapCount lives, through the address
// sanitizer's allocation hooks: a test asserts that a query allocates nothing. Without the
// sanitizer there is nothing to count with and Available() is false (skip the check).

#include <atomic>
#include <cstddef>

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*))
    __attribute__((weak));

class HeapCount {
public:
    HeapCount() : m_start(Total().load()) { Install(); }

    static bool Available() { return __sanitizer_install_malloc_and_free_hooks != nullptr; }
    // Allocations since construction.
    long Get() const { return Total().load() - m_start; }

private:
    static std::atomic<long>& Total()
    {
        static std::atomic<long> total {0};
        return total;
    }
    static void OnAllocate(const volatile void* /*block*/, size_t /*size*/) { ++Total(); }
    static void OnFree(const volatile void* /*block*/) {}
    // Once per program: the hooks cannot be taken out again.
    static void Install()
    {
        static const bool installed =
            Available() && __sanitizer_install_malloc_and_free_hooks(&OnAllocate, &OnFree) != 0;
        static_cast<void>(installed);
    }

    long m_start;
};
