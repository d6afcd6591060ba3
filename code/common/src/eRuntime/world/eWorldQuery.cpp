// eWorld's queries: volumes met by a movement, points in fluid, and the portal walk that
// the scene queries share.

#include "eRuntime/world/eWorld.h"

#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eVolumeQuery.h"
#include "eRuntime/world/eWorldPortalQuery.h"

namespace {

constexpr int kMaxPortalDepth = 512; // rooms on one path of the portal walk

} // namespace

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

// Rooms and portals come from files, so the walk keeps its path in a fixed array instead
// of recursing: a path deeper than kMaxPortalDepth rooms is not followed further.
void eWorld::VisitRoomsThroughPortals(eWorldPortalQuery* query, const eRoom* room, uint32_t stamp, const mVec3& point,
                                      cHandleT<eRoom> fromRoom)
{
    // Each step keeps its from-room as the room itself, not as a handle, so that the
    // path's steps need no building for every walk; a room across (its handle resolved)
    // is the from-room exactly when its handle is the from-room's.
    struct Step {
        const eRoom* room;
        int nextPortal;
        const eRoom* fromRoom; // a child room enters no room back into it
    };
    Step path[kMaxPortalDepth];
    int depth = 0;
    const auto enter = [&](const eRoom* next, const eRoom* from) {
        if (next->IsTraversing() || depth == kMaxPortalDepth) {
            return;
        }
        next->SetTraversing(true);
        query->VisitRoom(*next, stamp);
        path[depth++] = Step {next, 0, from};
    };
    enter(room, fromRoom.Get());
    while (depth > 0) {
        Step& step = path[depth - 1];
        if (query->IsFinished() || step.nextPortal == step.room->GetNumPortals()) {
            step.room->SetTraversing(false);
            --depth;
            continue;
        }
        const int i = step.nextPortal++;
        const bool reverse = step.room->IsPortalReverse(i);
        const ePortal* const portal = step.room->GetPortal(i).Get();
        if (portal == nullptr || !portal->IsFacing(point, reverse) || !query->CrossesPortal(*portal, reverse)) {
            continue;
        }
        const cHandleT<eRoom> across = portal->GetConnectedRoom(reverse);
        const eRoom* const next = across.Get();
        if (next == nullptr || (step.room->IsChild() && next == step.fromRoom)) {
            continue;
        }
        if (step.room->HasChildren()) {
            step.fromRoom = step.room;
        }
        enter(next, step.fromRoom);
    }
}
