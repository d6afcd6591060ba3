#pragma once

// gcFlameGasJetTemplate: the main flame of a gas jet: a flame template whose "Heat" is the
// whole jet's and whose "Radius" is half the jet's length, with the row of heat spheres laid
// along it (radius at the outlet, radius at the far end, how many). A data object loaded from
// "FlameTemplates" ("ft"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

#include <cstdint>

class gcFlameGasJetTemplate : public cReflected<gcFlameGasJetTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameGasJetTemplate", .friendlyName = "Flame Gas Jet Template",
        .id = 629};
    static constexpr unsigned int kOldestVersion = 1; // the flame template block only
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameGasJetTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameGasJetTemplate& operator=(const gcFlameGasJetTemplate& source) = default;

    // "General" after the flame template's groups: "Start Radius", "End Radius", "Sphere
    // Count", stored in that order. Versions 1 and 2 are read; a version-1 block keeps the
    // three fields. The sphere count is taken as stored: the container bounds it.
    static const cFields& Fields();

    float GetStartRadius() const { return m_fStartRadius; }
    float GetEndRadius() const { return m_fEndRadius; }
    int GetSphereCount() const { return m_nSphereCount; }

private:
    float m_fStartRadius = 0.0f; // metres, 0 to 1000
    float m_fEndRadius = 0.0f; // metres, 0 to 1000
    int32_t m_nSphereCount = 4; // 2 to 8
};

extern template class cReflected<gcFlameGasJetTemplate, gcFlameTemplate>;
