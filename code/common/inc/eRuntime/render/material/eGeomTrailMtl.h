#pragma once

// eGeomTrailMtl: the base of the materials that trails and curves are drawn with: a geometry
// material with a colour, and the per-draw step the ribbon calls after writing its
// vertices. Threads as eMaterial: read on the loader thread, applied on the main thread.

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/view/eColor.h"

class mOCS;

class eGeomTrailMtl : public cReflected<eGeomTrailMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomTrailMtl", .friendlyName = "Geom Trail Material", .id = 54,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eGeomTrailMtl(cBase* owner) : cReflected(owner) {}
    // The geometry material part and the colour.
    eGeomTrailMtl& operator=(const eGeomTrailMtl& source);

    // The colour as its 32-bit value; the kinds show it.
    static const cFields& Fields();

    eColor GetColor() const { return m_color; }
    void SetColor(eColor color) { m_color = color; }

    // The per-draw constants of one ribbon: frame (its basis scaled by scale) to the
    // camera's projection, and the colour with its alpha times opacity.
    virtual void ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const = 0;

private:
    void AssignCopy(const cBase* source) override = 0;

    eColor m_color {0xFFFFFFFFu}; // stored as its 32-bit value
};

extern template class cReflected<eGeomTrailMtl, eGeomMtl>;
