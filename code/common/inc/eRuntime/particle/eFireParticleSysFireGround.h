#pragma once

// eFireParticleSysFireGround: the older ground fire: particles born in a box in the
// system's local space and drawn as upright squares, each turned by its own heading of up
// to 30 degrees, in a frame that turns with the camera about the vertical axis. Unsorted.
// Made from an eFireParticleSysFireGroundTemplate; it never finishes on its own. Main
// thread only.

#include "eRuntime/particle/eFlameParticleSys.h"

class eFireParticleSysFireGround
    : public cReflected<eFireParticleSysFireGround, eFlameParticleSys<SParticleFireGround>> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysFireGround", .friendlyName = "ZZZ", .id = 669};

    explicit eFireParticleSysFireGround(cBase* owner) : cReflected(owner) {}

    void Draw(const eDrawInfo& draw) const override;

    // The frame the particles are drawn in: the system's position, z up and y along the
    // camera's horizontal forward direction (eFireParticleSys::s_vCamForward).
    mOCS GetDrawFrame() const;

protected:
    // Within the emitter box around the local origin, converging on the local z axis, with
    // a random heading.
    void PlaceParticle(const eFlameParticleSysTemplate& flame, SParticleFireGround* record) const override;
};

extern template class cReflected<eFireParticleSysFireGround, eFlameParticleSys<SParticleFireGround>>;
