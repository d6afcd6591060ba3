#pragma once

// eParticleSystemTemplate: the template of particle systems (eParticleSystem). Threads as
// eGeomTemplate.
//
// Only the type and its instances, which the game's sub-geometry configs name; the emitter
// settings and their block come with the particle system's own work.

#include "eRuntime/geom/eDynamicGeomTemplate.h"

class eParticleSystemTemplate : public cReflected<eParticleSystemTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eParticleSystemTemplate",
        .friendlyName = "Particle System Template", .id = 49};
    static constexpr unsigned int kVersion = 1; // of its own block, which holds nothing else

    explicit eParticleSystemTemplate(cBase* owner = nullptr) : cReflected(owner) {}
    eParticleSystemTemplate& operator=(const eParticleSystemTemplate& source) = default;

    // eParticleSystem.
    const cType* GetInstanceType() const override;
};

extern template class cReflected<eParticleSystemTemplate, eDynamicGeomTemplate>;
