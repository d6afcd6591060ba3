#pragma once

// cOwningMemPool: a pool that owns its dynamic allocator, named by the pool's name buffer;
// destroying it releases its memory. The one body of cStaticMemPool and cDynamicMemPool,
// which differ only in their class identity.

#include "cFoundation/memory/cDynamicMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

class cOwningMemPool : public cMemPool {
public:
    // Name "", no memory.
    cOwningMemPool();
    // Memory for a budget of `size` bytes is taken at once when `size` is not 0.
    cOwningMemPool(const char* name, unsigned int size, unsigned int flags);
    ~cOwningMemPool() override;

private:
    cDynamicMemAllocator m_allocator;
};
