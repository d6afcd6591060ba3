#pragma once

// cStaticMemPool: a pool that owns its dynamic allocator. All of it is cOwningMemPool's;
// the class gives such a pool an identity of its own.

#include "cFoundation/memory/cOwningMemPool.h"

class cStaticMemPool : public cOwningMemPool {
public:
    using cOwningMemPool::cOwningMemPool;
};
