#pragma once

// cDynamicMemPool: a pool that owns its dynamic allocator; it differs from cStaticMemPool only
// in its class identity. Destroying it releases its memory.
// The allocator is named by the pool's name buffer.

#include "cFoundation/memory/cDynamicMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

class cDynamicMemPool : public cMemPool {
public:
    // Name "", no memory.
    cDynamicMemPool();
    // Memory for a budget of `size` bytes is taken at once when `size` is not 0.
    cDynamicMemPool(const char* name, unsigned int size, unsigned int flags);
    ~cDynamicMemPool() override;

private:
    cDynamicMemAllocator m_allocator;
};
