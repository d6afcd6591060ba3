#pragma once

// cMemPoolAllocated: the allocation operators of reflected classes, written once. A class
// that derives from it is created only in a pool, `new (pool, __FILE__, __LINE__) T`, at an
// alignment of at least 16 and alignof(T), and a plain `delete` gives its memory back to
// the pool that holds it. A failed allocation yields null and constructs nothing.
//
// cGlobalNew and cGlobalDelete are the process's new and delete as this library sees
// them: memory from the system, and a delete that also takes back pool memory. They are
// functions, not replacements of the global operators, so the sanitizers' and the C++
// runtime's own operators stay in force.

#include <cstddef>
#include <new>

class cMemPool;

// `size` bytes from the system at max(align, 16); null when refused.
void* cGlobalNew(std::size_t size, std::size_t align = 16) noexcept;
// Nothing for null; pool memory back to its pool; anything else to the system.
void cGlobalDelete(void* p) noexcept;

class cMemPoolAllocated {
public:
    static constexpr std::size_t kMinAlignment = 16; // bytes

    static void* operator new(std::size_t size, cMemPool* pool, const char* file, int line) noexcept;
    static void* operator new[](std::size_t size, cMemPool* pool, const char* file, int line) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align, cMemPool* pool, const char* file,
                              int line) noexcept;
    static void* operator new[](std::size_t size, std::align_val_t align, cMemPool* pool, const char* file,
                                int line) noexcept;

    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;
    static void operator delete(void* p, std::align_val_t) noexcept;
    static void operator delete[](void* p, std::align_val_t) noexcept;

    // Called only when a constructor fails: the memory stays with the pool until it resets.
    static void operator delete(void*, cMemPool*, const char*, int) noexcept {}
    static void operator delete[](void*, cMemPool*, const char*, int) noexcept {}
    static void operator delete(void*, std::align_val_t, cMemPool*, const char*, int) noexcept {}
    static void operator delete[](void*, std::align_val_t, cMemPool*, const char*, int) noexcept {}

protected:
    cMemPoolAllocated() = default;
    ~cMemPoolAllocated() = default;
};
