#pragma once

// eGeomTrail: a ribbon left behind a moving geometry, placed as a dynamic geometry. Shaped
// by its eGeomTrailTemplate. Main thread only.
//
// Only the type and its place in the attachment tree, which the game's sub-geometries use;
// the ribbon, its drawing and its update come with the trail's own work.

#include "cFoundation/system/cTimeValue.h"
#include "eRuntime/geom/eDynamicGeom.h"

class eGeomTrail : public cReflected<eGeomTrail, eDynamicGeom> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomTrail", .friendlyName = "Geom Trail", .id = 52};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else

    explicit eGeomTrail(cBase* owner = nullptr) : cReflected(owner) {}
    eGeomTrail& operator=(const eGeomTrail& source) = default;

    void Update(cTimeValue elapsed) override;
    void Cull(unsigned int cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins,
              unsigned int clipFlags, int overrideCount, const cHandleT<eMaterial>* overrideMaterials,
              float opacity) const override;
    void Draw(const eDrawInfo& drawInfo) const override;
};

extern template class cReflected<eGeomTrail, eDynamicGeom>;
