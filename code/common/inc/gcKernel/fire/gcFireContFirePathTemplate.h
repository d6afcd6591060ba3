#pragma once

// gcFireContFirePathTemplate: how an entity's fire path burns: its flammable material, its
// flame, how long it burns in all, when it gives its neighbours its heat burst, how much
// water destroys it and how long it waits before it lights again. Makes gcFireContFirePath.
// A data object in "FireControllerTemplates" ("fct"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFireContTemplate.h"

#include "cFoundation/object/cHandle.h"

class gcFlameFirePathTemplate;
class gcFlammableMaterial;

class gcFireContFirePathTemplate : public cReflected<gcFireContFirePathTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContFirePathTemplate",
        .friendlyName = "Fire Path Fire Cont Template", .id = 713};
    static constexpr unsigned int kOldestVersion = 1; // no reignite delay
    static constexpr unsigned int kVersion = 2;

    explicit gcFireContFirePathTemplate(cBase* owner) : cReflected(owner) {}
    gcFireContFirePathTemplate& operator=(const gcFireContFirePathTemplate& source) = default;

    // "General" after the base groups: "Flammable Material", "Flame Template", "Burn
    // Duration", "Spread Delay", "Water To Destroy", "Reignite Delay".
    // "General" after the container template's: the material, the flame and the four path
    // values, stored in that order and visited material first. Versions 1 and 2 are read;
    // version 1 keeps the reignite delay.
    static const cFields& Fields();
    const cType* GetInstanceType() const override;

    // Null when the handle does not resolve.
    const gcFlammableMaterial* GetFlammableMaterial() const;
    const gcFlameFirePathTemplate* GetFlameTemplate() const;
    void SetFlammableMaterial(cHandleT<gcFlammableMaterial> material) { m_flammableMaterial = material; }
    void SetFlameTemplate(cHandleT<gcFlameFirePathTemplate> flameTemplate) { m_flameTemplate = flameTemplate; }
    float GetBurnDuration() const { return m_fBurnDuration; }
    float GetSpreadDelay() const { return m_fSpreadDelay; }
    float GetWaterToDestroy() const { return m_fWaterToDestroy; }
    float GetReigniteDelay() const { return m_fReigniteDelay; }

private:
    cHandleT<gcFlammableMaterial> m_flammableMaterial;
    cHandleT<gcFlameFirePathTemplate> m_flameTemplate;
    float m_fBurnDuration = 2.0f; // seconds, 0 to 10000; 0 burns for ever
    float m_fSpreadDelay = 0.0f; // seconds, 0 to 10000; 0 gives no heat burst
    float m_fWaterToDestroy = 0.0f; // water units, 0 to 10000; 0: water never destroys the path
    float m_fReigniteDelay = 0.0f; // seconds, 0 to 10000
};

extern template class cReflected<gcFireContFirePathTemplate, gcFireContTemplate>;
