// eWorld's visibility cull: one pass for one camera into one draw queue.

#include "eRuntime/world/eWorld.h"

#include "eRuntime/particle/eFireParticleSysMgr.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/view/eCamera.h"
#include "eRuntime/view/eCameraEffectMgr.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomSet.h"
#include "mAlgebra/mFrustum.h"

namespace {

constexpr unsigned int kClipStart = 0x40; // a started clip mask that knows no plane yet
constexpr unsigned int kDynamicLightPass = 0x10; // geometry cull flag of the dynamic-light pass
constexpr unsigned int kCameraEffectsPass = 0x80; // queue cull flag: camera effects wanted

// The room sets of world, in list order.
template <class Visit>
void ForEachRoomSet(const eRoomSet* first, Visit visit)
{
    // The list is a ring, so the walk ends when the next set is the first again; a null first
    // visits nothing.
    for (const eRoomSet* set = first; set != nullptr; set = set->GetNextSet() == first ? nullptr : set->GetNextSet()) {
        visit(*set);
    }
}

} // namespace

bool eWorld::IsOffered(const eGeom& geom, const eCameraBins& bins)
{
    // One shared bit among the low eight is enough, so 0x11 against 0x10 is offered. The collision
    // view offers geometry whatever its flags.
    return (geom.GetGeomCullFlags() & bins.GetGeomCullFlags() & 0xFFu) != 0 ||
           (eCamera::GetRenderFlags() & eCamera::kRender_CollisionView) != 0;
}

unsigned int eWorld::ClipGeom(const eGeom& geom, const mFrustum& frustum)
{
    // The sphere uses the geometry's own radius, not the stored world sphere, which placement
    // widens by kPlacementMargin.
    const mSphere sphere(geom.GetLocalToWorld().origin, geom.GetRadius());
    return frustum.Clip(sphere, kClipStart);
}

void eWorld::CullList(eGeom* head, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins, uint32_t cullId,
                      int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    GeomWalk walk(head);
    while (const eGeom* const geom = walk.Step()) {
        if (!IsOffered(*geom, *bins)) {
            continue;
        }
        const unsigned int clip = ClipGeom(*geom, frustum);
        // A zero mask drops the geometry; any other mask is handed on, so that its cull continues
        // from this test.
        if (clip != 0) {
            geom->Cull(cullId, camera, frustum, bins, clip, overrideCount, overrideMaterials, opacity);
        }
    }
}

void eWorld::CullBins(const eCamera& camera, const mFrustum& frustum, eCameraBins* bins, uint32_t cullId,
                      const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    // Binned geometry reaches out to the projection's far distance, not the cull's.
    mFrustum binnedFrustum = frustum;
    // The far offset is derived from the near one: with a near offset of -1 and a projection far
    // of 1000 it becomes -(-1 + 1000) = -999.
    binnedFrustum[mFrustum::mFrustumPlane_Far].SetOffset(
        -(frustum[mFrustum::mFrustumPlane_Near].GetOffset() + camera.GetProjectionFar()));
    struct BinLayer {
        bool override;
        eGeomMtl::eLayer layer;
    };
    const BinLayer layers[kNumBins] = {{true, static_cast<eGeomMtl::eLayer>(eDrawInfo::kLayerPreScene)},
        {true, static_cast<eGeomMtl::eLayer>(eDrawInfo::kLayerPostScene)}, {false, eGeomMtl::kLayerNormal}};
    // The first two bins force their layer. The last one switches the override off, so the rooms
    // and lists culled afterwards do not inherit a forced layer.
    for (int bin = 0; bin < kNumBins; ++bin) {
        bins->SetOverrideLayer(layers[bin].override, layers[bin].layer);
        GeomWalk walk(m_pBins[bin]);
        while (const eGeom* const geom = walk.Step()) {
            if (!IsOffered(*geom, *bins)) {
                continue;
            }
            const bool binned = (geom->GetGeomFlags() & eGeom::kGeomBinned) != 0;
            // Nothing is clipped beforehand here, so the geometry starts with the bare kClipStart
            // mask. The frustum follows the geometry's own flag, not its bin, because AddBinGeom
            // accepts any geometry for a bin.
            geom->Cull(cullId, camera, binned ? binnedFrustum : frustum, bins, kClipStart, 0, overrideMaterials,
                       opacity);
        }
    }
}

void eWorld::Cull(const eCamera& camera, const mFrustum& frustum, const mVec3& eye, eCameraBins* bins,
                  int overrideCount, const cHandleT<eMaterial>* overrideMaterials, float opacity) const
{
    // This must come before the lock: UpdateGeomLocation and AddGeom return at once while the
    // world is locked, so geometry still waiting for an update could not be placed during the
    // pass.
    eGeom::CleanNeedsUpdateList();
    LockWorld(true);
    const uint32_t cullId = GetNextCullId();

    // Passes with override materials, and the dynamic-light pass, leave the bins out.
    if (overrideCount == 0 && (bins->GetGeomCullFlags() & kDynamicLightPass) == 0) {
        CullBins(camera, frustum, bins, cullId, overrideMaterials, opacity);
    }

    const eRoom* start = camera.GetRoom();
    // The camera's room serves only while a room can be found from it for the eye. Otherwise the
    // first room set containing the eye supplies the start. A camera without a room gets no such
    // search and takes the whole-set path below.
    if (start != nullptr && start->Contains(eye).Get() == nullptr) {
        start = nullptr;
        ForEachRoomSet(m_pFirstRoomSet, [&](const eRoomSet& set) {
            if (start == nullptr) {
                start = set.Contains(eye).Get();
            }
        });
    }
    ForEachRoomSet(m_pFirstRoomSet, [](const eRoomSet& set) { set.ClearVisibleFlags(); });
    // With a start room, visibility spreads from it through portals; without one, every room set
    // is culled against the full frustum.
    if (start != nullptr) {
        start->CullPortals(cullId, camera, bins, frustum, eye, cHandleT<ePortal>(), cHandleT<eRoom>(), overrideCount,
                           overrideMaterials, opacity);
    } else {
        ForEachRoomSet(m_pFirstRoomSet, [&](const eRoomSet& set) {
            set.Cull(cullId, camera, frustum, bins, overrideCount, overrideMaterials, opacity);
        });
    }

    // Geometry outside rooms is reached by neither branch above, so it is culled here in both
    // cases.
    CullList(m_pFirstGeom, camera, frustum, bins, cullId, overrideCount, overrideMaterials, opacity);
    g_FireParticleSysMgr.Cull(cullId, camera, frustum, bins);
    if (overrideCount == 0 && (bins->GetGeomCullFlags() & kCameraEffectsPass) != 0) {
        camera.GetCameraEffectMgr().Cull(cullId, camera, bins);
    }
    // The lock spans the whole pass, so a return added above would have to release it first.
    LockWorld(false);
}

void eWorld::ClearVisibleThisFrameFlags() const
{
    ForEachRoomSet(m_pFirstRoomSet, [](const eRoomSet& set) { set.ClearVisibleThisFrameFlags(); });
}
