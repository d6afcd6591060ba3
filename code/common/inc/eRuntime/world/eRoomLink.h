#pragma once

// eRoomLink: one record per (item, room) pair of the world's placement, an item being a
// geometry or a volume held by that room. Each record sits in two rings at once: the
// room's list of what it holds and the item's list of the rooms that hold it. Records
// come from the fixed pools of eRoomLinkPool and never own what they point at. A record of
// static geometry (eStaticGeom) is also in the room's ring of static geometry, so that a
// walk that finds nothing but static geometry need not pass every moving thing in the
// room. Main thread only.

#include "eRuntime/world/eRingWalk.h"

class eGeom;
class eRoom;
class eVolume;

template <class Item>
struct eRoomLink {
    Item* m_pItem = nullptr; // the geometry or volume
    eRoom* m_pRoom = nullptr;
    eRoomLink* m_pRoomPrev = nullptr; // the room's ring
    eRoomLink* m_pRoomNext = nullptr;
    eRoomLink* m_pItemPrev = nullptr; // the item's ring
    eRoomLink* m_pItemNext = nullptr;
    eRoomLink* m_pStaticPrev = nullptr; // the room's ring of static geometry; null in any other
    eRoomLink* m_pStaticNext = nullptr;
};

using eRoomGeomLink = eRoomLink<eGeom>;
using eRoomVolumeLink = eRoomLink<eVolume>;

// The rings a link sits in: the room's (walked by culls and queries, so unlinked through
// eRingWalk), the item's, and for static geometry the room's ring of it (walked by queries).
template <class Link>
using eRoomRingWalk = eRingWalk<Link, cRingFields<&Link::m_pRoomNext, &Link::m_pRoomPrev>>;
template <class Link>
using eItemRing = cRing<Link, cRingFields<&Link::m_pItemNext, &Link::m_pItemPrev>>;
// The room's ring of the records of static geometry: the same records, in the same order,
// as the room's ring holds them.
template <class Link>
using eRoomStaticRingWalk = eRingWalk<Link, cRingFields<&Link::m_pStaticNext, &Link::m_pStaticPrev>>;
