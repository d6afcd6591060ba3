#pragma once

// eBipedControllerConfig: the configuration of one body of a biped controller: the
// collider it names and the biped's mass. Owned by its template; loaded on the loader
// thread, read on the main thread.

#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"

class eBipedControllerConfig : public cReflected<eBipedControllerConfig, ePhysicsControllerConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBipedControllerConfig",
        .friendlyName = "BipedControllerConfig", .id = 576};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 2; // a collision mask follows the name's block

    using cReflected::cReflected;
    // The name and the mass.
    eBipedControllerConfig& operator=(const eBipedControllerConfig&) = default;

    // "General" (after the name): "Mass". Versions 2 to 4 are read: before 4 a collision
    // mask follows the name's block, from 3 the mass follows.
    static const cFields& Fields();
    // An old block's mask becomes the owning template's default while that is still 1.
    bool OnRead(unsigned int version);

    float GetMass() const { return m_fMass; }
    void SetMass(float mass) { m_fMass = mass; }
    float GetInvMass() const { return 1.0f / m_fMass; }

private:
    float m_fMass = 1.0f; // kg; stored since version 3
};

extern template class cReflected<eBipedControllerConfig, ePhysicsControllerConfig>;
