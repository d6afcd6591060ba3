#pragma once

// cMemBlockAllocation: the scope of a block allocation on one pool. While it is the
// pool allocator's current block, what its thread allocates there is carved out of one
// chunk (allocating) or only counted (measuring). cMemBlockSuspend lets one scope
// allocate outside the current block. Both belong to the thread that made them.

class cMemPool;

class cMemBlockAllocation {
public:
    // Opens a block on the pool: allocating, it takes a chunk of `size` bytes first.
    cMemBlockAllocation(cMemPool* pool, unsigned int size, bool allocating);
    // Opens a block on an existing chunk (an instance built inside one). Allocating and
    // adopted, the scope's end frees the whole chunk. Nothing happens when no pool
    // holds the chunk.
    cMemBlockAllocation(void* chunk, bool allocating);
    ~cMemBlockAllocation();
    cMemBlockAllocation(const cMemBlockAllocation&) = delete;
    cMemBlockAllocation& operator=(const cMemBlockAllocation&) = delete;

    // False when the chunk could not be had (or the scope only measures).
    explicit operator bool() const { return m_pData != nullptr; }
    void* GeData() const { return m_pData; }

private:
    friend class cDynamicMemAllocator;

    void Begin();

    void* m_pData = nullptr;
    unsigned int m_counter;  // bytes: the chunk size until the block begins, then carved or measured
    int m_suspendCount = 0;  // > 0: allocations bypass the block
    bool m_allocating;
    bool m_adopted = false;
    cMemPool* m_pPool = nullptr;
    cMemBlockAllocation* m_pPrevious = nullptr;
};

class cMemBlockSuspend {
public:
    explicit cMemBlockSuspend(cMemPool* pool);
    ~cMemBlockSuspend();
    cMemBlockSuspend(const cMemBlockSuspend&) = delete;
    cMemBlockSuspend& operator=(const cMemBlockSuspend&) = delete;

private:
    cMemPool* m_pPool;
};
