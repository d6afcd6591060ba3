#pragma once

// eFireParticleSysGasJetTemplate: the settings of eFireParticleSysGasJet: the gas-jet
// fields (births, lifetime, colours and fades, the texture's frame animation, sizes and
// speeds, eGasJetParticleSysTemplate) with the roll rates and the spread speed, each
// start-to-end over a particle's life with a per-particle tolerance where it has one.
// Threads as every eFireParticleSysTemplate.

#include "eRuntime/particle/eGasJetParticleSysTemplate.h"

class eFireParticleSysGasJetTemplate
    : public cReflected<eFireParticleSysGasJetTemplate, eGasJetParticleSysTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eFireParticleSysGasJetTemplate",
        .friendlyName = "Particle: Gas Jet Template", .id = 676};
    static constexpr unsigned int kVersion = 2; // of its own block; 1 is read too

    explicit eFireParticleSysGasJetTemplate(cBase* owner);

    // The gas-jet groups, then "Particle Orientation" and "Particle Movement".
    static const cPropertyGroup* Properties();

    void Write(cFile& file) const override;
    // Versions 1 and 2; then the pre-warmed instance is built. Another version, a failing
    // base block, or a birth rate, particle count or frame count beyond its bound is
    // skipped or refused (logged) and gives false, with no pre-warmed instance.
    bool Read(cFile& file, cMemPool* pool) override;
    const cType* GetInstanceType() const override;

    float GetSpreadSpeedStart() const { return m_spread.start; } // world units a second
    void SetSpreadSpeedStart(float speed) { m_spread.start = speed; }
    float GetSpreadSpeedEnd() const { return m_spread.end; }
    void SetSpreadSpeedEnd(float speed) { m_spread.end = speed; }

private:
    struct Spread {
        float start = 0.0f;
        float end = 0.0f;
    };

    Spread m_spread;
};

extern template class cReflected<eFireParticleSysGasJetTemplate, eGasJetParticleSysTemplate>;
