#pragma once

// eFireParticleSysGasJetStraightTemplate: the settings of eFireParticleSysGasJetStraight:
// the gas-jet fields (births, lifetime, colours and fades, the texture's frame animation,
// sizes and speeds, eGasJetParticleSysTemplate) with the cone the particles leave in, each
// start-to-end over a particle's life with a per-particle tolerance where it has one.
// Threads as every eFireParticleSysTemplate.

#include "eRuntime/particle/eGasJetParticleSysTemplate.h"

class eFireParticleSysGasJetStraightTemplate
    : public cReflected<eFireParticleSysGasJetStraightTemplate, eGasJetParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysGasJetStraightTemplate",
        .friendlyName = "Particle: Gas Jet Straight Template", .id = 680};
    static constexpr unsigned int kVersion = 2; // of its own block; 1 is read too

    explicit eFireParticleSysGasJetStraightTemplate(cBase* owner);

    // The gas-jet groups, then "Particle Movement".
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Versions 1 and 2; then the pre-warmed instance is built. Another version, a failing
    // base block, or a birth rate, particle count or frame count beyond its bound is
    // skipped or refused (logged) and gives false, with no pre-warmed instance.
    bool Read(cFile& file, cMemPool* pool) override;
    const cType* GetInstanceType() const override;

    float GetConeAngle() const { return m_fConeAngle; } // degrees
    void SetConeAngle(float degrees) { m_fConeAngle = degrees; }

private:
    float m_fConeAngle = 3.0f;
};

extern template class cReflected<eFireParticleSysGasJetStraightTemplate, eGasJetParticleSysTemplate>;
