#pragma once

// eProjectorTemplate: the template of projectors (eProjector): the redraw materials and
// the projection: a perspective cone of a field of view or an orthographic box of a size,
// between a near and a far plane. Holds handles of its materials only. Threads as
// eGeomTemplate.

#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/render/light/eRedrawGeom.h"
#include "mAlgebra/mVec2.h"

class eProjectorTemplate : public cReflected<eProjectorTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "eProjectorTemplate", .friendlyName = "Projector Template", .id = 89};
    static constexpr unsigned int kVersion = 1; // of its own block, the only one read

    // "General": the redraw materials, which the visit reaches, and the projection.
    static const cFields& Fields();

    explicit eProjectorTemplate(cBase* owner = nullptr);
    // The object part, the fade distance, the materials and every field.
    eProjectorTemplate& operator=(const eProjectorTemplate& source) = default;

    const cType* GetInstanceType() const override;

    const eRedrawMaterials& GetMaterials() const { return m_materials; }
    eRedrawMaterials& GetMaterials() { return m_materials; }
    bool GetOrthoProjection() const { return m_bOrthoProjection; }
    void SetOrthoProjection(bool on) { m_bOrthoProjection = on; }
    float GetFov() const { return m_fFov; }
    void SetFov(float fov) { m_fFov = fov; }
    const mVec2& GetSize() const { return m_size; }
    void SetSize(const mVec2& size) { m_size = size; }
    float GetNearPlane() const { return m_fNearPlane; }
    float GetFarPlane() const { return m_fFarPlane; }
    void SetPlanes(float nearPlane, float farPlane)
    {
        m_fNearPlane = nearPlane;
        m_fFarPlane = farPlane;
    }

    // The projection in the projector's frame, from the near to the far plane.
    mFrustum GetProjection() const;

private:
    bool IsPerspective() const { return !m_bOrthoProjection; }

    eRedrawMaterials m_materials;
    bool m_bOrthoProjection = false;
    float m_fFov = 45.0f; // degrees, horizontal and vertical
    mVec2 m_size {1.0f, 1.0f}; // width and height of the orthographic box
    float m_fNearPlane = 0.1f;
    float m_fFarPlane = 4.0f; // also the projector's volume radius
};

extern template class cReflected<eProjectorTemplate, eDynamicGeomTemplate>;
