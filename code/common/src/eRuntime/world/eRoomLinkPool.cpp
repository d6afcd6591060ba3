/*
 * Hands out the link records that tie geometry and volumes to rooms, from two fixed arrays
 * allocated once at construction. Free records wait in a ring: Take unlinks its head, and Release
 * resets a record and puts it back. Nothing grows, so an empty ring makes Take return null, which
 * the portal spread in eRoom treats like reaching its room limit. Callers reach the pools through
 * the two Get specialisations.
 */
#include "eRuntime/world/eRoomLinkPool.h"

#include "cFoundation/system/cLog.h"

namespace {

constexpr int kGeomLinks = 2048;
constexpr int kVolumeLinks = 200;

// Pool budget for the records alone: the allocator's range is twice the budget, which
// leaves room for its own tags.
template <class Link>
constexpr unsigned int BudgetFor(int capacity)
{
    return static_cast<unsigned int>(sizeof(Link)) * static_cast<unsigned int>(capacity);
}

} // namespace

template <class Link>
eRoomLinkPool<Link>::eRoomLinkPool(const char* name, int capacity)
    : m_pool(name, BudgetFor<Link>(capacity), 0)
{
    cMemAllocator* const allocator = m_pool.GetAllocator();
    void* const block = allocator->Calloc(static_cast<unsigned int>(capacity), sizeof(Link), alignof(Link),
                                          __FILE__, __LINE__);
    if (block == nullptr) {
        cLogError_("eRoomLinkPool: [%s] has no memory for its %d records.", name, capacity);
        return;
    }
    m_pRecords = static_cast<Link*>(block);
    for (int i = 0; i < capacity; ++i) {
        FreeRing::Append(m_pFree, &m_pRecords[i]);
    }
    m_nCapacity = capacity;
    m_nFree = capacity;
}

template <class Link>
eRoomLinkPool<Link>::~eRoomLinkPool()
{
    if (m_pRecords != nullptr) {
        m_pool.GetAllocator()->Free(m_pRecords);
    }
}

template <class Link>
Link* eRoomLinkPool<Link>::Take()
{
    Link* const link = m_pFree;
    if (link == nullptr) {
        return nullptr;
    }
    FreeRing::Remove(m_pFree, link);
    link->m_pItemPrev = nullptr;
    link->m_pItemNext = nullptr;
    --m_nFree;
    return link;
}

// The record must already be out of its room's and its item's rings, as ClearLinks arranges.
// Resetting it wipes its own neighbour pointers, so a record still linked would leave those
// neighbours pointing at a free one.
template <class Link>
void eRoomLinkPool<Link>::Release(Link* link)
{
    *link = Link {};
    FreeRing::Append(m_pFree, link);
    ++m_nFree;
}

namespace {

eRoomLinkPool<eRoomGeomLink> s_geomLinks("GeomLinkManager", kGeomLinks);
eRoomLinkPool<eRoomVolumeLink> s_volumeLinks("VolumeLinkManager", kVolumeLinks);

} // namespace

template <>
eRoomLinkPool<eRoomGeomLink>& eRoomLinkPool<eRoomGeomLink>::Get()
{
    return s_geomLinks;
}

template <>
eRoomLinkPool<eRoomVolumeLink>& eRoomLinkPool<eRoomVolumeLink>::Get()
{
    return s_volumeLinks;
}

template class eRoomLinkPool<eRoomGeomLink>;
template class eRoomLinkPool<eRoomVolumeLink>;
