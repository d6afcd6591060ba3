/*
 * Ties a block on a pool's allocator to a scope: the constructor calls BeginBlock and keeps what
 * it returns, and the destructor hands that back to EndBlock, so nested blocks must end in reverse
 * order.
 */
#include "cFoundation/memory/cMemBlockAllocation.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"

cMemBlockAllocation::cMemBlockAllocation(cMemPool* pool, unsigned int size, bool allocating)
    : m_counter(size), m_allocating(allocating), m_pPool(pool)
{
    Begin();
}

cMemBlockAllocation::cMemBlockAllocation(void* chunk, bool allocating)
    : m_pData(chunk), m_counter(0), m_allocating(allocating), m_adopted(true), m_pPool(cMemPool::GetPoolFromPtr(chunk))
{
    Begin();
}

void cMemBlockAllocation::Begin()
{
    // A chunk that lies in no pool gives a null pool, and both ends are skipped.
    if (m_pPool != nullptr) {
        m_pPrevious = m_pPool->GetAllocator()->BeginBlock(this);
    }
}

cMemBlockAllocation::~cMemBlockAllocation()
{
    if (m_pPool != nullptr) {
        m_pPool->GetAllocator()->EndBlock(this, m_pPrevious);
    }
}

// The pool must not be null here.
cMemBlockSuspend::cMemBlockSuspend(cMemPool* pool) : m_pPool(pool)
{
    m_pPool->GetAllocator()->StopBlock(true);
}

cMemBlockSuspend::~cMemBlockSuspend()
{
    m_pPool->GetAllocator()->StopBlock(false);
}
