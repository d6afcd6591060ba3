#pragma once

// eStandardGeomTrailMtl: the trail material of this renderer: the diffuse texture (slot 0)
// times the vertex colour and the material's colour, fogged, drawn through the geometry
// trail programs. So far its device side only: the stored block of its own, its editing
// properties and the animated texture matrix come with the effects. Threads as eMaterial.

#include "eRuntime/render/material/eGeomTrailMtl.h"

class eStandardGeomTrailMtl : public cReflected<eStandardGeomTrailMtl, eGeomTrailMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStandardGeomTrailMtl",
        .friendlyName = "Standard Geom Trail Material", .id = 55};

    // Builds the render data.
    explicit eStandardGeomTrailMtl(cBase* owner);
    eStandardGeomTrailMtl(const eStandardGeomTrailMtl&) = delete;
    // The trail material part, then the render data rebuilt.
    eStandardGeomTrailMtl& operator=(const eStandardGeomTrailMtl& source);

    // The render-state record from the flags and the blend mode; the trail programs.
    void CreateData() override;
    // Render state, back faces culled unless two-sided, the pixel program, the diffuse
    // texture, and the identity texture matrix.
    void Apply(const eCamera* camera, const eWorld* world) const override;
    void Unapply() const override {}
    // Frame (basis scaled by scale) to the camera's projection, and the colour with its
    // alpha times opacity, into the trail block; both blocks uploaded.
    void ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const override;
};

extern template class cReflected<eStandardGeomTrailMtl, eGeomTrailMtl>;
