// The rooms' part of the world's cull: a room's contents, the walk through portals with a
// frustum narrowed at each, and the room tree's walk.

#include "eRuntime/world/eRoom.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoomEnvironment.h"
#include "eRuntime/world/eRoomLink.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eWorld.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mFrustum.h"

namespace {

constexpr unsigned int kClipStart = 0x40; // a started clip mask that knows no plane yet
constexpr unsigned int kClipInside = 0x7F; // inside all six planes
// Bits 0 to 14 are set, so a walk that did not come in through a portal may try portals 0 to 14.
constexpr uint16_t kAllPortalsSeen = 0x7FFF;

} // namespace

void eRoom::Cull(uint32_t cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
                 int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    SetVisible(true);
    SetVisibleThisFrame(true);
    eRoomRingWalk<eRoomGeomLink> walk(m_pGeomLinks);
    while (const eRoomGeomLink* const link = walk.Step()) {
        eGeom* const geom = link->m_pItem;
        // One geometry can be linked to several rooms; the id keeps it from being culled twice in
        // one pass.
        if (geom->m_nLastCullId == cullId || !eWorld::IsOffered(*geom, *bins)) {
            continue;
        }
        const unsigned int clip = eWorld::ClipGeom(*geom, frustum);
        if (clip != 0) {
            // Stamped only when culled: another path may reach the room with a frustum
            // that does see it. Stamped after: a geometry's own cull takes the id itself.
            geom->Cull(cullId, camera, frustum, bins, clip, overrideCount, overrideMaterials, opacity);
            geom->m_nLastCullId = cullId;
        }
    }
    // The static model gets no box test here and is passed the started mask instead of a computed
    // one. It carries no cull id check either, so it is offered again each time the room is
    // reached.
    if (m_pStaticModel != nullptr && eWorld::IsOffered(*m_pStaticModel, *bins)) {
        m_pStaticModel->Cull(cullId, camera, frustum, bins, kClipStart, overrideCount, overrideMaterials, opacity);
    }
    // Guards only the environment. A room seen through two portals runs its geometry loop twice,
    // each time with a different frustum, but its environment once.
    if (GetVisitStamp() == cullId) {
        return;
    }
    SetVisitStamp(cullId);
    if (const eRoomEnvironment* const own = m_environment.Get()) {
        // The room's own environment wins; the room set's default is used only if there is none
        // and the room has both a world and a set.
        own->Cull(cullId, camera, frustum, bins);
    } else if (m_pWorld != nullptr && m_pRoomSet != nullptr) {
        if (const eRoomEnvironment* const fallback = m_pRoomSet->GetDefaultEnvironment()) {
            fallback->Cull(cullId, camera, frustum, bins);
        }
    }
}

// Culls this room, then recurses through each portal that can be seen, handing on a frustum
// narrowed to that opening while the eye stays the same. An empty entryPortal starts a walk.
void eRoom::CullPortals(uint32_t cullId, const eCamera& camera, eCameraBins* bins, const mFrustum& frustum,
                        const mVec3& eye, cHandleT<ePortal> entryPortal, cHandleT<eRoom> fromRoom,
                        int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    Cull(cullId, camera, frustum, bins, overrideCount, overrideMaterials, opacity);
    // Marks the room as being on the current path, so a loop of portals cannot recurse into it
    // again. It is cleared at the end, so a different path may still enter.
    SetTraversing(true);
    // Which portals can be seen through the one the walk came in by.
    uint16_t seen = kAllPortalsSeen;
    if (entryPortal.Get() != nullptr) {
        for (int i = 0; i < GetNumPortals(); ++i) {
            if (GetPortal(i) == entryPortal) {
                // The word stored with the entry portal has one bit for each portal visible
                // through it. If the entry portal is not in this room's list, the full mask stays.
                seen = GetPortalWord(i);
                break;
            }
        }
    }
    for (int k = 0; k < GetNumPortals(); ++k) {
        // Portal 3 gives 0x0008, so a word of 0x000A lets portals 1 and 3 through. From index 16
        // on the bit is 0 and the portal is skipped, which also avoids a shift too wide for the
        // word.
        const auto bit = static_cast<uint16_t>(k < 16 ? 1u << k : 0u);
        if ((bit & seen) == 0) {
            continue;
        }
        const bool reverse = IsPortalReverse(k);
        const ePortal* const portal = GetPortal(k).Get();
        if (portal == nullptr || !portal->IsActive() || !portal->IsFacing(eye, reverse)) {
            continue;
        }
        mFrustum narrowed;
        if (!portal->Clip(eye, frustum, reverse, &narrowed)) {
            continue;
        }
        const cHandleT<eRoom> across = portal->GetConnectedRoom(reverse);
        const eRoom* const next = across.Get();
        // A child room does not lead back into the room recorded in fromRoom.
        if (next == nullptr || (IsChild() && across == fromRoom)) {
            continue;
        }
        // Only a room with children records itself. Going from parent P through childless A to
        // childless B, fromRoom is still P in B, so B does not return to P.
        if (HasChildren()) {
            fromRoom = cHandleT<eRoom>(this);
        }
        if (!next->IsTraversing()) {
            next->CullPortals(cullId, camera, bins, narrowed, eye, GetPortal(k), fromRoom, overrideCount,
                              overrideMaterials, opacity);
        }
    }
    SetTraversing(false);
}

void eRoomAABBTree::Cull(uint32_t cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
                         int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    // Clears the visible flag of the listed rooms before any is culled; those that pass get it
    // back in eRoom::Cull. The flag for this frame is left alone.
    ClearVisibleFlags();
    Walk(
        [&](const eRoomTreeNode& node) {
            mBox box;
            node.GetBox(&box);
            return frustum.Clip(box, kClipStart);
        },
        [&](const cHandleT<eRoom>& handle, unsigned int clip) {
            const eRoom* const room = handle.Get();
            // A leaf wholly inside the frustum, with clip 0x7F, needs no test of its rooms.
            // Otherwise each room's own box is tested, as it may lie outside while the leaf's box
            // crosses a plane.
            if (room == nullptr || (clip != kClipInside && frustum.Clip(room->GetBox(), clip) == 0)) {
                return false;
            }
            room->Cull(cullId, camera, frustum, bins, overrideCount, overrideMaterials, opacity);
            // False keeps the walk going, since every visible room is wanted and not just the
            // first.
            return false;
        });
}

void eRoomSet::Cull(uint32_t cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
                    int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    // Culls by the room tree alone; no portals are followed on this path.
    m_roomTree.Cull(cullId, camera, frustum, bins, overrideCount, overrideMaterials, opacity);
}
