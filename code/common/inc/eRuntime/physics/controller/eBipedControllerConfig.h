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

    // "General" (after the name): "Mass".
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Versions 2 to 4: before 4 a collision mask follows the name's block and becomes the
    // owning template's default while that is still 1; from 3 the mass follows. Another
    // version is skipped and gives false with the config as it was.
    bool Read(cFile& file, cMemPool* pool) override;

    float GetMass() const { return m_fMass; }
    void SetMass(float mass) { m_fMass = mass; }
    float GetInvMass() const { return 1.0f / m_fMass; }

private:
    float m_fMass = 1.0f; // kg
};

extern template class cReflected<eBipedControllerConfig, ePhysicsControllerConfig>;
