#pragma once

// gcFireContHumanTemplate: how a character senses heat: the reach of its sensor beyond a
// heat sphere, the insulation that every heat delivery loses, whether water cools it and
// whether it asks its neighbours for their heat (active detection). An entity template's
// "Fire Controller Template" of this class gives the entity a gcFireContHuman. A data object
// in "FireControllerTemplates" ("fct"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFireContTemplate.h"

class gcFireContHumanTemplate : public cReflected<gcFireContHumanTemplate, gcFireContTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireContHumanTemplate",
        .friendlyName = "Human Fire Cont Template", .id = 638};
    static constexpr unsigned int kVersion = 6; // written, and the newest read
    static constexpr unsigned int kOldestVersion = 1;

    explicit gcFireContHumanTemplate(cBase* owner) : cReflected(owner) {}
    gcFireContHumanTemplate& operator=(const gcFireContHumanTemplate& source) = default;

    // "General" after the base groups: "Insulation", "Detection Radius", "Ignore water",
    // "Active Detection".
    // "General" after the container template's: "Insulation", "Detection Radius", "Ignore
    // water", "Active Detection"; the block stores DetectionRadius, Insulation, IgnoreWater,
    // ActiveDetection. Versions 1 to 6 are read: 1 to 3 hold a dropped float before
    // DetectionRadius and one after Insulation, IgnoreWater comes with version 5 and
    // ActiveDetection with 6; fields a version lacks keep their values. A block too short
    // for its version's fields fails the read before any field is taken.
    static const cFields& Fields();
    const cType* GetInstanceType() const override;

    float GetDetectionRadius() const { return m_fDetectionRadius; }
    float GetInsulation() const { return m_fInsulation; }
    bool IsIgnoringWater() const { return m_bIgnoreWater; }
    bool IsActiveDetection() const { return m_bActiveDetection; }

private:
    float m_fInsulation = 1.0f; // heat units a delivery loses, 0 to 1000
    float m_fDetectionRadius = 1.0f; // metres beyond a heat sphere's radius, 0 to 1000
    bool m_bIgnoreWater = false;
    bool m_bActiveDetection = false;
};

extern template class cReflected<gcFireContHumanTemplate, gcFireContTemplate>;
