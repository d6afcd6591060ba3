#pragma once

// eParticleSystemMtl: the base of the materials particle systems (generic and fire) are
// drawn with: a geometry material with a diffuse colour, and the per-draw step a system
// calls after writing its quads. Threads as eMaterial: read on the loader thread, applied
// on the main thread.

#include "eRuntime/render/material/eGeomMtl.h"
#include "eRuntime/view/eColor.h"

class mOCS;

class eParticleSystemMtl : public cReflected<eParticleSystemMtl, eGeomMtl> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eParticleSystemMtl", .friendlyName = "Particle System Material",
        .id = 50, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit eParticleSystemMtl(cBase* owner) : cReflected(owner) {}
    // The geometry material part and the diffuse colour.
    eParticleSystemMtl& operator=(const eParticleSystemMtl& source);

    // The diffuse colour as its 32-bit value; the kinds show it.
    static const cFields& Fields();

    eColor GetDiffuseColor() const { return m_diffuseColor; }
    void SetDiffuseColor(eColor color) { m_diffuseColor = color; }

    // The per-draw constants of one system's quads: frame (its axes scaled by scale) to the
    // camera's projection, and the diffuse colour with its alpha times opacity (the systems
    // pass 1 and carry their own opacity in the vertex colours).
    virtual void ApplyDynamic(const eCamera& camera, const mOCS& frame, float scale, float opacity) const = 0;

private:
    void AssignCopy(const cBase* source) override = 0;

    eColor m_diffuseColor {0xFFFFFFFFu}; // stored as its 32-bit value
};

extern template class cReflected<eParticleSystemMtl, eGeomMtl>;
