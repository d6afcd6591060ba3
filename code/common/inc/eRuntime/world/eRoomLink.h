#pragma once

// eRoomLink: one record per (item, room) pair of the world's placement, an item being a
// geometry or a volume held by that room. Each record sits in two rings at once: the
// room's list of what it holds and the item's list of the rooms that hold it. Records
// come from the fixed pools of eRoomLinkPool and never own what they point at.
// Main thread only.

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
};

using eRoomGeomLink = eRoomLink<eGeom>;
using eRoomVolumeLink = eRoomLink<eVolume>;

// The rings a link sits in: the room's (walked by culls and queries, so unlinked through
// eRingWalk) and the item's.
template <class Link>
using eRoomRingWalk = eRingWalk<Link, &Link::m_pRoomNext, &Link::m_pRoomPrev>;
template <class Link>
using eItemRing = cRing<Link, &Link::m_pItemNext, &Link::m_pItemPrev>;
