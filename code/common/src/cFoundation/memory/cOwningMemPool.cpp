#include "cFoundation/memory/cOwningMemPool.h"

cOwningMemPool::cOwningMemPool() : cOwningMemPool("", 0, 0) {}

cOwningMemPool::cOwningMemPool(const char* name, unsigned int size, unsigned int flags)
    : cMemPool(name), m_allocator(GetNameBuffer(), size, flags, nullptr)
{
    JoinRing(&m_allocator);
}

// The allocator dies before the base destructor runs, so the pool lets it go here.
cOwningMemPool::~cOwningMemPool()
{
    ReleaseAllocator();
}
