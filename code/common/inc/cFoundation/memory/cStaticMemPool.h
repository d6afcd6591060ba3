#pragma once

// cStaticMemPool: a pool that owns its dynamic allocator; it differs from cDynamicMemPool only
// in its class identity. Destroying it releases its memory.
// The allocator is named by the pool's name buffer.

#include "cFoundation/memory/cDynamicMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

class cStaticMemPool : public cMemPool {
public:
    // Name "", no memory.
    cStaticMemPool();
    // Memory for a budget of `size` bytes is taken at once when `size` is not 0.
    cStaticMemPool(const char* name, unsigned int size, unsigned int flags);
    ~cStaticMemPool() override;

private:
    cDynamicMemAllocator m_allocator;
};
