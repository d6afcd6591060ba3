#pragma once

// eDynamicGeomTemplate: the base of templates whose instances move and update per frame
// (models, curves, trails, particles, shadows, lights...); adds the distance beyond which
// the instances fade out. Threads as eGeomTemplate.

#include "eRuntime/geom/eGeomTemplate.h"

class eDynamicGeomTemplate : public cReflected<eDynamicGeomTemplate, eGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicGeomTemplate", .friendlyName = "Dynamic Geom Template",
        .id = 34, .isAbstract = true};
    static constexpr unsigned int kVersion = 2; // of its own block, the only one read

    explicit eDynamicGeomTemplate(cBase* owner) : cReflected(owner) {}
    ~eDynamicGeomTemplate() override = default;
    // The object part and the fade distance.
    eDynamicGeomTemplate& operator=(const eDynamicGeomTemplate& source);

    // The group "LOD" with "Fade Distance", after the name's group.
    // Version 2 only.
    static const cFields& Fields();

    float GetFadeDistance() const { return m_fFadeDistance; }
    void SetFadeDistance(float distance) { m_fFadeDistance = distance; }

    // 1 while distance is within fadeDistance + radius; beyond, falling linearly to 0 over
    // twice the radius.
    static float GetFadeAmount(float fadeDistance, float distance, float radius);

private:
    void AssignCopy(const cBase* source) override = 0;

    float m_fFadeDistance = 1000.0f; // metres from the camera, 0 to 5000
};

extern template class cReflected<eDynamicGeomTemplate, eGeomTemplate>;
