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
    static constexpr unsigned int kVersion = 2; // of its own block
    static constexpr unsigned int kOldestVersion = 1;

    explicit eFireParticleSysGasJetTemplate(cBase* owner);

    // The gas-jet groups, then "Particle Orientation" and "Particle Movement", and the
    // settings, stored together.
    static const cFields& Fields();
    // Builds the pre-warmed instance.
    bool OnRead(unsigned int version);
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

    // The colours, the gas-jet fields and the spread speeds in their stored order. Version
    // 1 has no colours and five values of its own, dropped: three after the base block and
    // two after the roll rate tolerance. Read aside: a birth rate, particle count or frame
    // count beyond its bound fails the read (logged) with every setting as it was.
    void WriteSettings(cWriteBlock& block) const;
    bool ReadSettings(cReadBlock& block);

    Spread m_spread;
};

extern template class cReflected<eFireParticleSysGasJetTemplate, eGasJetParticleSysTemplate>;
