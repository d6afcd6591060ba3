#pragma once

// eFireParticleSysFireDynObj: the flames of a burning object: particles born in an
// axis-aligned box around the system's position, living in world space, kept back to
// front and drawn as camera-facing squares that spin about the view direction. Made from
// an eFireParticleSysFireDynObjTemplate, mostly by the fire simulation's flames in
// mid-life; it never finishes on its own. Main thread only.

#include "eRuntime/particle/eFlameParticleSys.h"

class eFireParticleSysFireDynObj
    : public cReflected<eFireParticleSysFireDynObj, eFlameParticleSys<SParticleFireDynObj>> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysFireDynObj",
        .friendlyName = "Particle: Fire Dyn Obj", .id = 677};

    explicit eFireParticleSysFireDynObj(cBase* owner) : cReflected(owner) {}

    // The shared update, then the live particles back to front.
    bool Update(float seconds) override;
    // The shared take-over, with every particle moved by the frame's position: the
    // pre-warmed source ran at the origin.
    void Clone(const eFireParticleSys& source, const mOCS& frame) override;
    // Camera-facing squares turned by their roll (eFireParticleQuads::DrawRolledSquares).
    void Draw(const eDrawInfo& draw) const override;

protected:
    // Within the emitter box around the system's position, converging on its vertical axis.
    void PlaceParticle(const eFlameParticleSysTemplate& flame, SParticleFireDynObj* record) const override;
};

extern template class cReflected<eFireParticleSysFireDynObj, eFlameParticleSys<SParticleFireDynObj>>;
