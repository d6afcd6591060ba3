#pragma once

// gcFireContGasJetTemplate: how an entity's gas jet (gcFireContGasJet) is made: its main and
// pilot flame templates, the particle systems of its unburnt gas (owned configurations) and
// its starting settings. No flammable material: a gas jet's nodes never heat. A data object
// in "FireControllerTemplates" ("fct"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFireContTemplate.h"
#include "gcKernel/entity/controller/gcEntityGeomConfig.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cHandle.h"

class gcFlameGasJetPilotTemplate;
class gcFlameGasJetTemplate;

class gcFireContGasJetTemplate : public cReflected<gcFireContGasJetTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContGasJetTemplate",
        .friendlyName = "Gas Jet Fire Cont Template", .id = 616};
    static constexpr unsigned int kOldestVersion = 1; // the same form as 2
    static constexpr unsigned int kVersion = 2;

    using GasParticles = cBaseArrayT<gcEntityGeomConfig>;

    explicit gcFireContGasJetTemplate(cBase* owner) : cReflected(owner) {}
    // The list holds copies of the source's configurations, owned by this template.
    gcFireContGasJetTemplate& operator=(const gcFireContGasJetTemplate& source) = default;

    // "General" after the base groups: "Main Flame Template", "Pilot Flame Template", "Gas
    // Particle", "Gas On", "Burning", "Has Pilot Light".
    // "General" after the container template's: the main and pilot flame templates, the gas
    // particle configurations and the three switches, stored in that order (versions 1 and
    // 2 alike) and visited in it, each configuration as an owned object.
    static const cFields& Fields();
    const cType* GetInstanceType() const override;

    // Null when the handle does not resolve.
    const gcFlameGasJetTemplate* GetMainFlameTemplate() const;
    const gcFlameGasJetPilotTemplate* GetPilotFlameTemplate() const;
    void SetMainFlameTemplate(cHandleT<gcFlameGasJetTemplate> flame) { m_mainFlameTemplate = flame; }
    void SetPilotFlameTemplate(cHandleT<gcFlameGasJetPilotTemplate> flame) { m_pilotFlameTemplate = flame; }
    const GasParticles& GetGasParticles() const { return m_gasParticles; }
    GasParticles& GetGasParticles() { return m_gasParticles; }
    bool IsGasOn() const { return m_bGasOn; }
    bool IsBurning() const { return m_bBurning; }
    bool HasPilotLight() const { return m_bHasPilotLight; }

private:
    // "Gas Particle" as the property record reaches it.
    cBase* GetGasParticle(int index) const;
    void SetGasParticle(int index, cBase* config);
    int GetGasParticleCount() const { return m_gasParticles.GetSize(); }

    cHandleT<gcFlameGasJetTemplate> m_mainFlameTemplate;
    cHandleT<gcFlameGasJetPilotTemplate> m_pilotFlameTemplate;
    GasParticles m_gasParticles {this}; // "Gas Particle"
    bool m_bGasOn = false;
    bool m_bBurning = false;
    bool m_bHasPilotLight = false;
};

extern template class cReflected<gcFireContGasJetTemplate, gcFireContTemplate>;
