#include "eRuntime/world/eWorld.h"

#include "eRuntime/geom/eStaticGeom.h"
#include "eRuntime/view/eColor.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eVolume.h"
#include "mAlgebra/mSphere.h"

uint32_t eWorld::s_nNextCullId = 1;

eRoomEnvironment* eWorld::GetDefaultEnvironment() const
{
    return m_defaultEnvironment.Get();
}

void eWorld::LookupLighting(const mVec3& /*point*/, eColor* outColor) const
{
    *outColor = eColor(0xFFFFFFFFu);
}

void eWorld::AddBinGeom(eGeom* geom, int bin)
{
    GeomWalk::Ring::Append(m_pBins[bin], geom);
}

void eWorld::RemoveBinGeom(eGeom* geom, int bin)
{
    GeomWalk::Remove(m_pBins[bin], geom);
}

// A geometry whose binned flag changed since it joined a list is still found by the head
// it may be: the head that is the geometry wins, and unlinking from any other head
// leaves every head as it was.
eGeom*& eWorld::ListOf(const eGeom* geom)
{
    for (eGeom*& head : m_pBins) {
        if (head == geom) {
            return head;
        }
    }
    if (m_pFirstGeom == geom || (geom->GetGeomFlags() & eGeom::kGeomBinned) == 0) {
        return m_pFirstGeom;
    }
    return m_pBins[kBinBinned];
}

void eWorld::AddGeom(eGeom* geom, const mSphere& sphere)
{
    if (IsLocked() || (geom->GetGeomFlags() & eGeom::kGeomPlaced) == 0 || sphere.GetRadius() < 0.0f ||
        GeomWalk::Ring::IsLinked(*geom)) {
        return;
    }
    eGeom*& list = ListOf(geom);
    GeomWalk::Ring::Append(list, geom);
    if (&list == &m_pFirstGeom && geom->IsA(eStaticGeom::Type())) {
        StaticGeomRing::Append(m_pFirstStaticGeom, geom);
    }
}

void eWorld::AddRoomlessGeom(eGeom* geom)
{
    if (!GeomWalk::Ring::IsLinked(*geom)) {
        GeomWalk::Ring::Append(m_pFirstGeom, geom);
    }
}

// The static ring is left by what its links say, not by the geometry's type: a geometry
// also leaves its placement from its base's destructor, where it is no longer static.
void eWorld::RemoveGeom(eGeom* geom)
{
    GeomWalk::Remove(ListOf(geom), geom);
    StaticGeomRing::Remove(m_pFirstStaticGeom, geom);
}

void eWorld::AddVolume(eVolume* volume)
{
    if ((volume->GetVolumeFlags() & eVolume::kVolumeActive) == 0 || volume->GetRadius() < 0.0f) {
        return;
    }
    VolumeWalk::Ring::Append(m_pFirstVolume, volume);
}

void eWorld::RemoveVolume(eVolume* volume)
{
    VolumeWalk::Remove(m_pFirstVolume, volume);
}

void eWorld::UpdateGeomLocation(eGeom* geom)
{
    if (IsLocked()) {
        return;
    }
    // Reading a marked geometry brings it up to date, and that update places it.
    if ((geom->GetGeomFlags() & eGeom::kGeomNeedsUpdate) != 0) {
        geom->UpdateLocalToWorld();
        return;
    }
    eRoom* const primary = geom->m_pPrimaryRoom;
    if ((geom->GetGeomFlags() & eGeom::kGeomBinned) != 0) {
        // A geometry that became binned while in rooms leaves them: it is in one place.
        if (primary != nullptr) {
            primary->RemoveGeom(geom);
        }
        RemoveGeom(geom);
        GeomWalk::Ring::Append(m_pBins[kBinBinned], geom);
        return;
    }
    const float radius = geom->GetRadius();
    if (!(radius > 0.0f)) {
        return;
    }
    const mVec3 position = geom->m_localToWorld.origin;
    const bool stillInside = primary != nullptr && primary->Contains(position).Get() == primary;

    const mSphere& stored = geom->m_worldSphere;
    const float storedRadius = stored.GetRadius();
    mVec3 offset;
    offset.Sub(position, stored.GetCenter());
    const float distanceSq = offset.Dot(offset);
    const float reach = radius + storedRadius;
    const float slack = storedRadius - radius;
    const bool withinStored =
        storedRadius > 0.0f && distanceSq <= reach * reach && slack > 0.0f && slack * slack >= distanceSq;
    if (withinStored && (primary == nullptr || stillInside)) {
        return;
    }

    geom->m_worldSphere.Set(position, radius + kPlacementMargin);
    const mSphere sphere = geom->m_worldSphere;
    if (stillInside) {
        if (primary->AddGeom(geom, sphere)) {
            return;
        }
        primary->RemoveGeom(geom);
    } else {
        if (primary != nullptr) {
            primary->RemoveGeom(geom);
        } else {
            RemoveGeom(geom);
        }
        eRoom* const found = GetRoomFromPos(primary, position);
        if (found != nullptr && found->AddGeom(geom, sphere)) {
            return;
        }
    }
    AddGeom(geom, sphere);
}

void eWorld::UpdateVolumeLocation(eVolume* volume)
{
    mSphere sphere;
    volume->GetWorldVolume(&sphere);
    const mVec3 centre = sphere.GetCenter();
    eRoom* const primary = volume->m_pPrimaryRoom;
    if (primary != nullptr) {
        const bool stillInside = primary->Contains(centre).Get() == primary;
        if (stillInside && primary->AddVolume(volume, sphere)) {
            return;
        }
        primary->RemoveVolume(volume);
        if (stillInside) {
            AddVolume(volume);
            return;
        }
    } else {
        RemoveVolume(volume);
    }
    eRoom* const found = GetRoomFromPos(primary, centre);
    if (found != nullptr && found->AddVolume(volume, sphere)) {
        return;
    }
    AddVolume(volume);
}

// Members that stay outside rooms go to the end of their list, and a member may be
// re-placed through another's update (a child reads its parent's frame): marking all of
// them first and taking the first marked one each time re-places every member exactly
// once, with no copy of the list.
template <class Item, class PlaceAgain>
void eWorld::PlaceEachAgain(Item*& head, uint32_t Item::*stamp, PlaceAgain placeAgain)
{
    const uint32_t mark = GetNextCullId();
    for (Item* item = head; item != nullptr; item = item->m_pNext == head ? nullptr : item->m_pNext) {
        item->*stamp = mark;
    }
    const auto firstMarked = [&]() -> Item* {
        for (Item* item = head; item != nullptr; item = item->m_pNext == head ? nullptr : item->m_pNext) {
            if (item->*stamp == mark) {
                return item;
            }
        }
        return nullptr;
    };
    while (Item* const item = firstMarked()) {
        item->*stamp = 0;
        placeAgain(item);
    }
}

void eWorld::MoveIntoRooms()
{
    PlaceEachAgain(m_pFirstGeom, &eGeom::m_nLastCullId, [this](eGeom* geom) {
        geom->m_worldSphere.SetEmpty();
        UpdateGeomLocation(geom);
    });
    PlaceEachAgain(m_pFirstVolume, &eVolume::m_nQueryStamp, [this](eVolume* volume) { UpdateVolumeLocation(volume); });
}

eRoom* eWorld::GetRoomFromPos(const eRoom* hint, const mVec3& point) const
{
    if (hint != nullptr) {
        if (eRoom* const room = hint->Contains(point).Get()) {
            return room;
        }
    }
    for (const eRoomSet* set = m_pFirstRoomSet; set != nullptr;
         set = set->GetNextSet() == m_pFirstRoomSet ? nullptr : set->GetNextSet()) {
        if (eRoom* const room = set->Contains(point).Get()) {
            return room;
        }
    }
    return nullptr;
}

void eWorld::AddRoom(eRoom* room)
{
    eRoom::Ring::Append(m_pFirstRoom, room);
}

void eWorld::RemoveRoom(eRoom* room)
{
    eRoom::Ring::Remove(m_pFirstRoom, room);
}

void eWorld::AddRoomSet(eRoomSet* roomSet)
{
    eRoomSet::Ring::Append(m_pFirstRoomSet, roomSet);
}

void eWorld::RemoveRoomSet(eRoomSet* roomSet)
{
    eRoomSet::Ring::Remove(m_pFirstRoomSet, roomSet);
}
