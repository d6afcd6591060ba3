// The rooms' part of the world's queries: the volumes linked into a room, the room tree's
// walk for a query sphere, and points in fluid.

#include "eRuntime/world/eRoom.h"

#include "eRuntime/effect/eDynamicFluid.h"
#include "eRuntime/effect/eFluidVolume.h"
#include "eRuntime/world/eRoomLink.h"
#include "eRuntime/world/eRoomSet.h"
#include "eRuntime/world/eVolume.h"
#include "eRuntime/world/eVolumeQuery.h"
#include "mAlgebra/mBox.h"

// A volume linked into several rooms is offered once per room. Passing the same stamp through lets
// eVolume::QueryVolume answer the first offer and ignore the rest.
void eRoom::QueryVolumes(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const
{
    eRoomRingWalk<eRoomVolumeLink> walk(m_pVolumeLinks);
    while (const eRoomVolumeLink* const link = walk.Step()) {
        link->m_pItem->QueryVolume(stamp, query, owner);
    }
}

// The room's own fluid volumes are tried first, then the dynamic fluids among the geometry linked
// here; the first hit ends the search.
bool eRoom::IsPointInFluidVolume(const mVec3& point) const
{
    for (int i = 0; i < GetNumFluidVolumes(); ++i) {
        if (GetFluidVolume(i)->Contains(point)) {
            return true;
        }
    }
    eRoomRingWalk<eRoomGeomLink> walk(m_pGeomLinks);
    while (const eRoomGeomLink* const link = walk.Step()) {
        const eGeom* const geom = link->m_pItem;
        // The exact type test also makes the cast valid. A class derived from eDynamicFluid does
        // not pass it.
        if (geom->IsExactlyA(eDynamicFluid::Type()) && static_cast<const eDynamicFluid*>(geom)->ContainsWorldPoint(point)) {
            return true;
        }
    }
    return false;
}

void eRoomAABBTree::QueryVolumes(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const
{
    const mSphere& sphere = query->GetWorldVolume();
    const mVec3 centre = sphere.GetCenter();
    const float radiusSq = sphere.GetRadiusSquared();
    Walk(
        [&](const eRoomTreeNode& node) -> unsigned int {
            mBox box;
            node.GetBox(&box);
            if (box.IsEmpty()) {
                return 0;
            }
            // Squared distance from the sphere's centre to the nearest point of the box, summed
            // per axis; an axis on which the centre lies within the box adds nothing. With the box
            // spanning 0 to 10 on x, a centre at x = 12 and the other axes inside, the sum is 4,
            // so a radius of 2 just touches and passes.
            float distanceSq = 0.0f;
            for (int axis = 0; axis < 3; ++axis) {
                const float below = box.GetMin(axis) - centre[axis];
                const float above = centre[axis] - box.GetMax(axis);
                const float outside = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
                distanceSq += outside * outside;
            }
            return distanceSq <= radiusSq ? 1u : 0u;
        },
        [&](const cHandleT<eRoom>& handle, unsigned int /*result*/) {
            // A handle that no longer resolves to a room is skipped.
            if (const eRoom* const room = handle.Get()) {
                room->QueryVolumes(stamp, query, owner);
            }
            return false;
        });
}

void eRoomSet::QueryVolumes(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const
{
    m_roomTree.QueryVolumes(stamp, query, owner);
}
