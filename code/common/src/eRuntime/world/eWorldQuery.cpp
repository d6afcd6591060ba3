// eWorld's queries: volumes met by a movement, points in fluid, and the portal walk that
// the scene queries share.

#include "eRuntime/world/eWorld.h"

#include "eRuntime/collision/query/eVolumeQuery.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eWorldPortalQuery.h"

void eWorld::QueryVolumes(eVolumeQuery* query, const cBase* owner) const
{
    const uint32_t stamp = GetNextCullId();
    if (const eVolume* const specific = query->GetSpecificVolume()) {
        specific->QueryVolume(stamp, query, owner);
        return;
    }
    VolumeWalk walk(m_pFirstVolume);
    while (const eVolume* const volume = walk.Step()) {
        volume->QueryVolume(stamp, query, owner);
    }
    for (const eRoomSet* set = m_pFirstRoomSet; set != nullptr;
         set = set->GetNextSet() == m_pFirstRoomSet ? nullptr : set->GetNextSet()) {
        set->QueryVolumes(stamp, query, owner);
    }
}

bool eWorld::IsPointInFluidVolume(const eRoom* hint, const mVec3& point) const
{
    const eRoom* const room = GetRoomFromPos(hint, point);
    return room != nullptr && room->IsPointInFluidVolume(point);
}

void eWorld::VisitRoomsThroughPortals(eWorldPortalQuery* query, const eRoom* room, uint32_t stamp, const mVec3& point,
                                      cHandleT<eRoom> fromRoom)
{
    if (room->IsTraversing()) {
        return;
    }
    room->SetTraversing(true);
    query->VisitRoom(*room, stamp);
    for (int i = 0; i < room->GetNumPortals(); ++i) {
        const bool reverse = room->IsPortalReverse(i);
        const ePortal* const portal = room->GetPortal(i).Get();
        if (portal == nullptr || !portal->IsFacing(point, reverse) || !query->CrossesPortal(*portal, reverse)) {
            continue;
        }
        const cHandleT<eRoom> across = portal->GetConnectedRoom(reverse);
        const eRoom* const next = across.Get();
        if (next == nullptr || (room->IsChild() && across == fromRoom)) {
            continue;
        }
        if (room->HasChildren()) {
            fromRoom = cHandleT<eRoom>(room);
        }
        VisitRoomsThroughPortals(query, next, stamp, point, fromRoom);
        if (query->IsFinished()) {
            break;
        }
    }
    room->SetTraversing(false);
}
