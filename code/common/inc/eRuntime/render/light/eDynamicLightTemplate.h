#pragma once

// eDynamicLightTemplate: the template of dynamic lights (eDynamicLight): the redraw
// materials the geometry around a light is drawn again with, and the light's reach. Holds
// handles of its materials only. Threads as eGeomTemplate.

#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/render/light/eRedrawGeom.h"

class eDynamicLightTemplate : public cReflected<eDynamicLightTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eDynamicLightTemplate", .friendlyName = "Dynamic Light Template", .id = 91};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    // "General": the redraw materials, which the visit reaches, and the radius.
    static const cFields& Fields();

    explicit eDynamicLightTemplate(cBase* owner = nullptr);
    // The object part, the fade distance, the materials and the radius.
    eDynamicLightTemplate& operator=(const eDynamicLightTemplate& source) = default;

    const cType* GetInstanceType() const override;

    const eRedrawMaterials& GetMaterials() const { return m_materials; }
    eRedrawMaterials& GetMaterials() { return m_materials; }
    float GetRadius() const { return m_fRadius; }
    void SetRadius(float radius) { m_fRadius = radius; }

private:
    eRedrawMaterials m_materials;
    float m_fRadius = 1.0f; // metres, 0 to 255
};

extern template class cReflected<eDynamicLightTemplate, eDynamicGeomTemplate>;
