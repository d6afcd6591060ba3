#pragma once

// gcFireContFireSpreaderTemplate: how a fire spreader (gcFireContFireSpreader) senses heat
// and lays its lines of fire: the material and flame of its path nodes, the heat-to-odds
// rule, the rhythm, the length and spacing of a path, its spawn effects and the player
// rules. A data object in "FireControllerTemplates" ("fct") named by an entity template's
// "Fire Controller Template"; read-only once loaded, by any thread.

#include "gcKernel/fire/gcFireContTemplate.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class eGeomTemplate;
class gcFlameFireSpreaderTemplate;
class gcFlammableMaterial;

class gcFireContFireSpreaderTemplate : public cReflected<gcFireContFireSpreaderTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContFireSpreaderTemplate",
        .friendlyName = "Fire Spreader Fire Cont Template", .id = 729};
    static constexpr unsigned int kOldestVersion = 1; // the base block alone
    static constexpr unsigned int kObjectListVersion = 2; // an object list where the effects stand
    static constexpr unsigned int kVersion = 3;

    using Effects = cArray<cHandleT<eGeomTemplate>>;

    explicit gcFireContFireSpreaderTemplate(cBase* owner) : cReflected(owner) {}
    gcFireContFireSpreaderTemplate& operator=(const gcFireContFireSpreaderTemplate& source) = default;

    // "General" after the base groups, in field order.
    // "General" after the container template's, its fields stored in that order: material
    // and flame; the 13 path values; the effects; shut-off distance, heading variance and
    // player targeting; the visit takes the material, the flame and each effect in order.
    // Versions 1 to 3 are read: 1 holds the base block alone, 2 an object list (read and
    // dropped) in place of the effects. A list the block cannot hold fails the read.
    static const cFields& Fields();
    const cType* GetInstanceType() const override;

    // Null when the handle does not resolve.
    const gcFlammableMaterial* GetFlammableMaterial() const;
    const gcFlameFireSpreaderTemplate* GetFlameTemplate() const;
    void SetFlammableMaterial(cHandleT<gcFlammableMaterial> material) { m_flammableMaterial = material; }
    void SetFlameTemplate(cHandleT<gcFlameFireSpreaderTemplate> flame) { m_flameTemplate = flame; }
    float GetDetectionRadius() const { return m_fDetectionRadius; }
    float GetBurnDuration() const { return m_fBurnDuration; }
    float GetSpreadDelay() const { return m_fSpreadDelay; }
    float GetSpreadFrequency() const { return m_fSpreadFrequency; }
    float GetMinHeat() const { return m_fMinHeat; }
    float GetMaxHeat() const { return m_fMaxHeat; }
    float GetMinOdds() const { return m_fMinOdds; }
    float GetMaxOdds() const { return m_fMaxOdds; }
    float GetMinLength() const { return m_fMinLength; }
    float GetMaxLength() const { return m_fMaxLength; }
    float GetMinNodeDistance() const { return m_fMinNodeDistance; }
    float GetMaxNodeDistance() const { return m_fMaxNodeDistance; }
    float GetNodeVariance() const { return m_fNodeVariance; }
    const Effects& GetEffectsParticles() const { return m_effectsParticles; }
    Effects& GetEffectsParticles() { return m_effectsParticles; }
    float GetShutoffDistance() const { return m_fShutoffDistance; }
    float GetHeadingVariance() const { return m_fHeadingVariance; }
    bool GetTargetPlayer() const { return m_bTargetPlayer; }

private:
    cHandleT<gcFlammableMaterial> m_flammableMaterial;
    cHandleT<gcFlameFireSpreaderTemplate> m_flameTemplate;
    float m_fDetectionRadius = 2.0f; // metres
    float m_fBurnDuration = 2.0f; // seconds, 0: for ever
    float m_fSpreadDelay = 0.1f; // seconds
    float m_fSpreadFrequency = 5.0f; // seconds between attempts
    float m_fMinHeat = 0.0f; // heat units, at the odds of m_fMinOdds
    float m_fMaxHeat = 1.0f; // heat units, at the odds of m_fMaxOdds
    float m_fMinOdds = 0.0f; // probability
    float m_fMaxOdds = 1.0f; // probability
    float m_fMinLength = 3.0f; // metres of path
    float m_fMaxLength = 5.0f; // metres of path
    float m_fMinNodeDistance = 0.5f; // metres
    float m_fMaxNodeDistance = 0.5f; // metres
    float m_fNodeVariance = 0.5f; // metres off the path's centre line
    Effects m_effectsParticles;
    float m_fShutoffDistance = 15.0f; // metres from the player
    float m_fHeadingVariance = 0.0f; // degrees
    bool m_bTargetPlayer = false;
};

extern template class cReflected<gcFireContFireSpreaderTemplate, gcFireContTemplate>;
