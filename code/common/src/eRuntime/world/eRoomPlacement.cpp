// eRoom's part of the world's placement: linking geometry and volumes into the rooms their
// spheres reach through portals, rooms entering and leaving a world, and the environment a
// room falls back to there.

#include "eRuntime/world/eRoom.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomLinkPool.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eVolume.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mSphere.h"

namespace {

constexpr int kGeomRoomLimit = 8; // reaching the eighth room fails the placement
constexpr int kVolumeRoomLimit = 4;

// The spread through portals shared by geometry and volumes: stamps room, links the item
// into it (linkInto; false when no record is left, which ends the spread as the limit
// does) and goes on through each portal whose whole opening lies inside the sphere (and,
// with testFacing, that the sphere's centre faces) into the room across.
template <class LinkInto>
void Spread(eRoom& room, uint32_t stamp, const mSphere& sphere, cHandleT<eRoom> fromRoom, int limit, bool testFacing,
            int* ioCount, LinkInto& linkInto)
{
    if (room.GetVisitStamp() == stamp || *ioCount >= limit) {
        return;
    }
    room.SetVisitStamp(stamp);
    if (!linkInto(room)) {
        *ioCount = limit;
        return;
    }
    ++*ioCount;
    if (*ioCount >= limit) {
        return;
    }
    const mVec3 centre = sphere.GetCenter();
    for (int i = 0; i < room.GetNumPortals(); ++i) {
        const bool reverse = room.IsPortalReverse(i);
        const ePortal* const portal = room.GetPortal(i).Get();
        if (portal == nullptr || (testFacing && !portal->IsFacing(centre, reverse)) || !portal->Clip(sphere)) {
            continue;
        }
        const cHandleT<eRoom> across = portal->GetConnectedRoom(reverse);
        eRoom* const next = across.Get();
        if (next == nullptr || (room.IsChild() && across == fromRoom)) {
            continue;
        }
        if (room.HasChildren()) {
            fromRoom = cHandleT<eRoom>(&room);
        }
        Spread(*next, stamp, sphere, fromRoom, limit, testFacing, ioCount, linkInto);
    }
}

// Links item into room: a record from the pool joins the room's ring and the item's. The
// record, or null when the pool has none left.
template <class Link, class Item>
Link* LinkInto(Item* item, eRoom& room, Link*& roomHead, Link*& itemHead)
{
    Link* const link = eRoomLinkPool<Link>::Get().Take();
    if (link == nullptr) {
        return nullptr;
    }
    link->m_pItem = item;
    link->m_pRoom = &room;
    eRoomRingWalk<Link>::Ring::Append(roomHead, link);
    eItemRing<Link>::Append(itemHead, link);
    return link;
}

// Every record of the item's ring leaves its room's rings (leaveRoom) and goes back to the
// pool.
template <class Link, class LeaveRoom>
void ClearLinks(Link*& itemHead, LeaveRoom leaveRoom)
{
    while (Link* const link = itemHead) {
        eItemRing<Link>::Remove(itemHead, link);
        leaveRoom(*link->m_pRoom, link);
        eRoomLinkPool<Link>::Get().Release(link);
    }
}

} // namespace

bool eRoom::AddGeom(eGeom* geom, const mSphere& sphere)
{
    if ((geom->GetGeomFlags() & eGeom::kGeomPlaced) == 0 || sphere.GetRadius() < 0.0f) {
        return true;
    }
    ClearRoomGeomList(geom);
    int count = 0;
    BuildRoomGeomList(eWorld::GetNextCullId(), geom, sphere, cHandleT<eRoom>(), &count);
    if (count >= kGeomRoomLimit) {
        ClearRoomGeomList(geom);
        return false;
    }
    geom->m_pPrimaryRoom = this;
    return true;
}

void eRoom::RemoveGeom(eGeom* geom)
{
    ClearRoomGeomList(geom);
    geom->m_pPrimaryRoom = nullptr;
}

bool eRoom::AddVolume(eVolume* volume, const mSphere& sphere)
{
    if ((volume->GetVolumeFlags() & eVolume::kVolumeActive) == 0 || sphere.GetRadius() < 0.0f) {
        return true;
    }
    ClearRoomVolumeList(volume);
    int count = 0;
    BuildRoomVolumeList(eWorld::GetNextCullId(), volume, sphere, cHandleT<eRoom>(), &count);
    if (count >= kVolumeRoomLimit) {
        ClearRoomVolumeList(volume);
        return false;
    }
    volume->m_pPrimaryRoom = this;
    return true;
}

void eRoom::RemoveVolume(eVolume* volume)
{
    ClearRoomVolumeList(volume);
    volume->m_pPrimaryRoom = nullptr;
}

void eRoom::BuildRoomGeomList(uint32_t stamp, eGeom* geom, const mSphere& sphere, cHandleT<eRoom> fromRoom,
                              int* ioCount)
{
    const bool isStatic = geom->IsA(eStaticGeom::Type());
    auto linkInto = [geom, isStatic](eRoom& room) {
        eRoomGeomLink* const link = LinkInto(geom, room, room.m_pGeomLinks, geom->m_pRoomLinks);
        if (link != nullptr && isStatic) {
            eRoomStaticRingWalk<eRoomGeomLink>::Ring::Append(room.m_pStaticGeomLinks, link);
        }
        return link != nullptr;
    };
    Spread(*this, stamp, sphere, fromRoom, kGeomRoomLimit, true, ioCount, linkInto);
}

// A volume spreads through every portal its sphere covers, whichever side its centre is on.
void eRoom::BuildRoomVolumeList(uint32_t stamp, eVolume* volume, const mSphere& sphere, cHandleT<eRoom> fromRoom,
                                int* ioCount)
{
    auto linkInto = [volume](eRoom& room) {
        return LinkInto(volume, room, room.m_pVolumeLinks, volume->m_pRoomLinks) != nullptr;
    };
    Spread(*this, stamp, sphere, fromRoom, kVolumeRoomLimit, false, ioCount, linkInto);
}

void eRoom::ClearRoomGeomList(eGeom* geom)
{
    // A record of any other geometry is in no static ring, which leaves it alone.
    ClearLinks(geom->m_pRoomLinks, [](eRoom& room, eRoomGeomLink* link) {
        eRoomRingWalk<eRoomGeomLink>::Remove(room.m_pGeomLinks, link);
        eRoomStaticRingWalk<eRoomGeomLink>::Remove(room.m_pStaticGeomLinks, link);
    });
}

void eRoom::ClearRoomVolumeList(eVolume* volume)
{
    ClearLinks(volume->m_pRoomLinks,
        [](eRoom& room, eRoomVolumeLink* link) { eRoomRingWalk<eRoomVolumeLink>::Remove(room.m_pVolumeLinks, link); });
}

void eRoom::AddToWorld(eWorld* world, const eRoomSet* roomSet)
{
    for (int i = 0; i < GetNumPortals(); ++i) {
        if (ePortal* const portal = GetPortal(i).Get()) {
            portal->ConnectRoom(cHandleT<eRoom>(this), IsPortalReverse(i));
        }
    }
    world->AddRoom(this);
    if (HasChildren()) {
        m_childTree.AddToWorld(world, roomSet);
    }
    m_pRoomSet = roomSet;
    m_pWorld = world;
}

void eRoom::RemoveFromWorld(eWorld* world)
{
    MoveIntoWorld(world);
    if (m_pStaticModel != nullptr) {
        m_pStaticModel->OnRemovedFromWorld();
    }
    m_pRoomSet = nullptr;
    m_pWorld = nullptr;
    if (HasChildren()) {
        m_childTree.RemoveFromWorld(world);
    }
    world->RemoveRoom(this);
    for (int i = 0; i < GetNumPortals(); ++i) {
        if (ePortal* const portal = GetPortal(i).Get()) {
            portal->DisconnectRoom(cHandleT<eRoom>(this), IsPortalReverse(i));
        }
    }
}

// What the room held waits outside rooms until its next re-placement.
void eRoom::MoveIntoWorld(eWorld* world)
{
    while (m_pGeomLinks != nullptr) {
        eGeom* const geom = m_pGeomLinks->m_pItem;
        RemoveGeom(geom);
        world->AddGeom(geom, mSphere(geom->m_localToWorld.origin, geom->GetRadius()));
    }
    while (m_pVolumeLinks != nullptr) {
        eVolume* const volume = m_pVolumeLinks->m_pItem;
        RemoveVolume(volume);
        world->AddVolume(volume);
    }
}

void eRoomAABBTree::AddToWorld(eWorld* world, const eRoomSet* roomSet) const
{
    for (int i = 0; i < GetNumRooms(); ++i) {
        if (eRoom* const room = GetRoom(i).Get()) {
            room->AddToWorld(world, roomSet);
        }
    }
}

void eRoomAABBTree::RemoveFromWorld(eWorld* world) const
{
    for (int i = 0; i < GetNumRooms(); ++i) {
        if (eRoom* const room = GetRoom(i).Get()) {
            room->RemoveFromWorld(world);
        }
    }
}

void eRoomSet::AddToWorld(eWorld* world)
{
    world->AddRoomSet(this);
    m_roomTree.AddToWorld(world, this);
    world->MoveIntoRooms();
}

void eRoomSet::RemoveFromWorld(eWorld* world)
{
    m_roomTree.RemoveFromWorld(world);
    world->RemoveRoomSet(this);
}

eRoomEnvironment* eRoom::GetEnvironment(bool useDefaults) const
{
    if (eRoomEnvironment* const own = m_environment.Get()) {
        return own;
    }
    if (!useDefaults || m_pWorld == nullptr) {
        return nullptr;
    }
    if (m_pRoomSet != nullptr) {
        if (eRoomEnvironment* const setDefault = m_pRoomSet->GetDefaultEnvironment()) {
            return setDefault;
        }
    }
    return m_pWorld->GetDefaultEnvironment();
}
