#include "cFoundation/memory/cDynamicMemPool.h"

cDynamicMemPool::cDynamicMemPool() : cDynamicMemPool("", 0, 0) {}

cDynamicMemPool::cDynamicMemPool(const char* name, unsigned int size, unsigned int flags)
    : cMemPool(name), m_allocator(GetNameBuffer(), size, flags, nullptr)
{
    JoinRing(&m_allocator);
}

// The allocator dies before the base destructor runs, so the pool lets it go here.
cDynamicMemPool::~cDynamicMemPool()
{
    ReleaseAllocator();
}
