#pragma once

// eRoomLinkPool: the fixed supply of one kind of room link record. Made when the library
// loads: a static memory pool of its own name holds all records in one zeroed block,
// chained into a circular free list (through the room-ring links) in address order. A
// record taken leaves the head of the free list; one given back joins its end. The pool
// never grows: when it is empty, placement fails as if the room limit were reached.
// Main thread only.

#include "cFoundation/memory/cStaticMemPool.h"
#include "eRuntime/world/eRoomLink.h"

template <class Link>
class eRoomLinkPool {
public:
    eRoomLinkPool(const char* name, int capacity);
    ~eRoomLinkPool();
    eRoomLinkPool(const eRoomLinkPool&) = delete;
    eRoomLinkPool& operator=(const eRoomLinkPool&) = delete;

    // The head of the free list with its four links cleared; null when none is left.
    Link* Take();
    // Cleared and put at the end of the free list; the record must be in no ring.
    void Release(Link* link);

    int GetCapacity() const { return m_nCapacity; }
    int GetFreeCount() const { return m_nFree; }

    // The pools "GeomLinkManager" (2,048 geometry links) and "VolumeLinkManager" (200
    // volume links).
    static eRoomLinkPool& Get();

private:
    using FreeRing = cRing<Link, cRingFields<&Link::m_pRoomNext, &Link::m_pRoomPrev>>;

    cStaticMemPool m_pool;
    Link* m_pRecords = nullptr; // in m_pool; null when the pool could not provide them
    Link* m_pFree = nullptr; // head of the free list
    int m_nCapacity = 0;
    int m_nFree = 0;
};

template <>
eRoomLinkPool<eRoomGeomLink>& eRoomLinkPool<eRoomGeomLink>::Get();
template <>
eRoomLinkPool<eRoomVolumeLink>& eRoomLinkPool<eRoomVolumeLink>::Get();

extern template class eRoomLinkPool<eRoomGeomLink>;
extern template class eRoomLinkPool<eRoomVolumeLink>;
