/*
 * Feeds a sky's two lists of geoms to the camera's bins, the first under a layer override and the
 * second without it. The override is state held in the bins, so the order of the calls in Cull
 * decides which list it affects. CullList walks a list and skips its null entries.
 */
#include "eRuntime/render/eSky.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/render/eCameraBins.h"
#include "eRuntime/render/eDrawInfo.h"
#include "eRuntime/render/material/eGeomMtl.h"

template class cReflected<eSky, cObject>;
template class cReflected<eSkyGroup, cGroup>;

eSky& eSky::operator=(const eSky& source)
{
    if (this != &source) {
        cObject::operator=(source);
        m_preSceneGeoms = source.m_preSceneGeoms;
        m_effectGeoms = source.m_effectGeoms;
    }
    return *this;
}

void eSky::CullList(const cBaseArrayT<eGeom>& geoms, unsigned int cullId, const eCamera& camera,
                    const mFrustum& frustum, eCameraBins* bins)
{
    for (int i = 0; i < geoms.GetSize(); ++i) {
        if (const eGeom* const geom = geoms.Get(i)) {
            geom->Cull(cullId, camera, frustum, bins, kCullClipFlags, 0, nullptr, 1.0f);
        }
    }
}

void eSky::Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins) const
{
    bins->SetOverrideLayer(true, static_cast<eGeomMtl::eLayer>(eDrawInfo::kLayerPreScene));
    CullList(m_preSceneGeoms, cullId, camera, frustum, bins);
    // Must precede the second list, and also leaves the bins without the override for later users.
    bins->SetOverrideLayer(false, eGeomMtl::kLayerNormal);
    CullList(m_effectGeoms, cullId, camera, frustum, bins);
}
