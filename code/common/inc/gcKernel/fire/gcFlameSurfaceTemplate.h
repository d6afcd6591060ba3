#pragma once

// gcFlameSurfaceTemplate: one flame level of a burning surface: a flame template with the
// spread radius that sets how far apart the surface's nodes stand. A data object loaded from
// "FlameTemplates" ("ft"); read-only once loaded, by any thread.

#include "gcKernel/fire/gcFlameTemplate.h"

class gcFlameSurfaceTemplate : public cReflected<gcFlameSurfaceTemplate, gcFlameTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcFlameSurfaceTemplate", .friendlyName = "Flame Surface Template",
        .id = 643};
    static constexpr unsigned int kOldestVersion = 1; // no spread radius
    static constexpr unsigned int kVersion = 2;

    explicit gcFlameSurfaceTemplate(cBase* owner) : cReflected(owner) {}
    gcFlameSurfaceTemplate& operator=(const gcFlameSurfaceTemplate& source) = default;

    // "General" after the flame template's groups: "Spread Radius", stored. Versions 1 and 2
    // are read; a version-1 block keeps the spread radius.
    static const cFields& Fields();

    float GetSpreadRadius() const { return m_fSpreadRadius; }

private:
    float m_fSpreadRadius = 1.0f; // metres, 0 to 1000
};

extern template class cReflected<gcFlameSurfaceTemplate, gcFlameTemplate>;
