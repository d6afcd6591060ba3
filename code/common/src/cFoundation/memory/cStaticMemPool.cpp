#include "cFoundation/memory/cStaticMemPool.h"

cStaticMemPool::cStaticMemPool() : cStaticMemPool("", 0, 0) {}

cStaticMemPool::cStaticMemPool(const char* name, unsigned int size, unsigned int flags)
    : cMemPool(name), m_allocator(GetNameBuffer(), size, flags, nullptr)
{
    JoinRing(&m_allocator);
}

// The allocator dies before the base destructor runs, so the pool lets it go here.
cStaticMemPool::~cStaticMemPool()
{
    ReleaseAllocator();
}
