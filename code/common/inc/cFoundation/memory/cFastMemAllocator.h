#pragma once

// cFastMemAllocator: a bump allocator over its range. Free does nothing; only Reset
// gives memory back, all at once. Thread-safe while in thread-safe mode.

#include "cFoundation/memory/cMemAllocator.h"

class cFastMemAllocator : public cMemAllocator {
public:
    // Takes its range at once when `size` is not 0 (see AllocPoolMemory).
    cFastMemAllocator(const char* name, unsigned int size, unsigned int flags, void* memory);
    ~cFastMemAllocator() override = default;

    void Reset() override;
    unsigned int GetUsedSize() const override; // bytes from the start to the next free byte
    void* Malloc(unsigned int size, int align, const char* file, int line) override;
    void Free(void*) override {}

private:
    float GetSizeScale() const override { return 1.0f; }

    uintptr_t m_current = 0; // address of the next free byte
};
