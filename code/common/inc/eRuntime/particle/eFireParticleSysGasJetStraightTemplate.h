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
    static constexpr unsigned int kVersion = 2; // of its own block
    static constexpr unsigned int kOldestVersion = 1;

    explicit eFireParticleSysGasJetStraightTemplate(cBase* owner);

    // The gas-jet groups, then "Particle Movement", and the settings, stored together.
    static const cFields& Fields();
    // Builds the pre-warmed instance.
    bool OnRead(unsigned int version);
    const cType* GetInstanceType() const override;

    float GetConeAngle() const { return m_fConeAngle; } // degrees
    void SetConeAngle(float degrees) { m_fConeAngle = degrees; }

private:
    // The colours, the gas-jet fields without roll rates and the cone angle in their stored
    // order; version 1 ends before the cone angle, which keeps its value. Read aside: a
    // birth rate, particle count or frame count beyond its bound fails the read (logged)
    // with every setting as it was.
    void WriteSettings(cWriteBlock& block) const;
    bool ReadSettings(cReadBlock& block);

    float m_fConeAngle = 3.0f;
};

extern template class cReflected<eFireParticleSysGasJetStraightTemplate, eGasJetParticleSysTemplate>;
