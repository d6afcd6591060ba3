#pragma once

// cMemPool: a named memory pool. Holds a name, an id derived from it, up to 8 keyed user
// values and one allocator (not owned here: the concrete pools own theirs). Every pool
// joins one process-wide ring, guarded by the pool-list lock, so any pointer maps back to
// its pool. Ring queries may come from any thread; one thread sets up a pool.

#include "cFoundation/container/cRing.h"
#include "cFoundation/system/cGUID.h"

class cFactory;
class cLock;
class cMemAllocator;

class cMemPool {
public:
    static constexpr int kNameSize = 32; // 31 characters and the terminator
    static constexpr int kMaxValues = 8;

    // Joins the ring as its last member.
    cMemPool(cMemAllocator* allocator, const char* name);
    // Logs what is still allocated, gives the allocator's range back and leaves the ring.
    virtual ~cMemPool();
    cMemPool(const cMemPool&) = delete;
    cMemPool& operator=(const cMemPool&) = delete;

    // Keeps at most 31 characters; the id is the CRC-32 of the name (0 for "").
    void SetName(const char* name);
    const char* GetName() const { return m_name; }
    unsigned int GetPoolId() const { return m_poolId; }

    void SetFactory(cFactory* factory) { m_pFactory = factory; }
    cFactory* GetFactory() const { return m_pFactory; }
    cMemAllocator* GetAllocator() const { return m_pAllocator; }

    // Replaces the value of a known key, else adds the pair; false (logged) when all
    // kMaxValues keys are taken.
    bool SetValue(const cGUID& key, void* value);
    // False, with *outValue null, for an unknown key.
    bool GetValue(const cGUID& key, void** outValue) const;

    // The pool named "Global", made when the library loads or on first use.
    static cMemPool* GetGlobalPool();
    // Ring walk: for (p = GetFirstMemPool(); p; p = p->GetNextMemPool()), under GetLock().
    static cMemPool* GetFirstMemPool();
    cMemPool* GetNextMemPool() const;
    // The first pool whose enabled allocator holds `p`, or null.
    static cMemPool* GetPoolFromPtr(const void* p);
    static const cLock& GetLock();
    static float GetSizeScale(); // allocator range ÷ budget
    static void LogPoolStats();
    static void LogPoolUsage();

protected:
    // For pools that own their allocator: they join the ring once it is built, and
    // release it before it is destroyed.
    explicit cMemPool(const char* name);
    char* GetNameBuffer() { return m_name; }
    void JoinRing(cMemAllocator* allocator);
    void ReleaseAllocator();

private:
    void LeaveRing();
    // Whether a pool before found in the ring holds addresses of found's range; under GetLock().
    static bool OverlapsEarlierPool(const cMemPool* found);

    unsigned int m_poolId = 0;
    char m_name[kNameSize] = {};
    cMemAllocator* m_pAllocator = nullptr;
    cFactory* m_pFactory = nullptr;
    cMemPool* m_pNext = nullptr;
    cMemPool* m_pPrev = nullptr;
    cGUID m_valueKeys[kMaxValues];
    void* m_values[kMaxValues] = {};
    int m_valueCount = 0;

    static cMemPool* s_pPoolList;
    static cMemPool* s_pGlobalPool;

    using Ring = cRing<cMemPool, cRingFields<&cMemPool::m_pNext, &cMemPool::m_pPrev>>;
};
