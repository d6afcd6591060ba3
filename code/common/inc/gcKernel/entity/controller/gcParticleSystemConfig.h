#pragma once

// gcParticleSystemConfig: the sub-geometry configuration of a particle system, whose controller draws its particles toward a target: the base's settings, with
// "Geom Template" narrowed to eParticleSystemTemplate and gcParticleSystemController as its controller. Owned by its
// entity template. Main thread only.

#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

class gcParticleSystemConfig : public cReflected<gcParticleSystemConfig, gcEntityGeomConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcParticleSystemConfig", .friendlyName = "Particle System", .id = 505};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    explicit gcParticleSystemConfig(cBase* owner) : cReflected(owner) {}
    gcParticleSystemConfig& operator=(const gcParticleSystemConfig& source) = default;

    // gcParticleSystemController.
    const cType* GetControllerType() const override;
    // "General": "Geom Template", accepting eParticleSystemTemplate.
    // Its own block stores nothing.
    static const cFields& Fields();
};

extern template class cReflected<gcParticleSystemConfig, gcEntityGeomConfig>;
