#pragma once

// eShadowTemplate: the template of shadows (eShadow): whether the owner is first rendered
// into a texture, that render target and the fill material it is drawn with, the redraw
// materials, the near and far planes of the projection box and the box's scale when no
// texture is rendered. Holds handles only; what they name belongs to its groups. Threads
// as eGeomTemplate.

#include "eRuntime/geom/eDynamicGeomTemplate.h"
#include "eRuntime/render/light/eRedrawGeom.h"

class eRenderTarget;
class eShadowFillModelMtl;

class eShadowTemplate : public cReflected<eShadowTemplate, eDynamicGeomTemplate> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eShadowTemplate", .friendlyName = "Shadow Template", .id = 87};
    static constexpr unsigned int kVersion = 5; // of its own block, the only one read

    // "General"; the visit reaches the render target, the fill material and the redraw
    // materials.
    static const cFields& Fields();

    explicit eShadowTemplate(cBase* owner = nullptr);
    // The object part, the fade distance and every field.
    eShadowTemplate& operator=(const eShadowTemplate& source) = default;

    const cType* GetInstanceType() const override;

    bool GetRenderShadow() const { return m_bRenderShadow; }
    void SetRenderShadow(bool on) { m_bRenderShadow = on; }
    const cHandleT<eRenderTarget>& GetRenderTarget() const { return m_renderTarget; }
    void SetRenderTarget(const cHandleT<eRenderTarget>& target) { m_renderTarget = target; }
    const cHandleT<eShadowFillModelMtl>& GetFillMaterial() const { return m_fillMaterial; }
    void SetFillMaterial(const cHandleT<eShadowFillModelMtl>& material) { m_fillMaterial = material; }
    const eRedrawMaterials& GetMaterials() const { return m_materials; }
    eRedrawMaterials& GetMaterials() { return m_materials; }
    float GetNearPlane() const { return m_fNearPlane; }
    float GetFarPlane() const { return m_fFarPlane; }
    void SetPlanes(float nearPlane, float farPlane)
    {
        m_fNearPlane = nearPlane;
        m_fFarPlane = farPlane;
    }
    float GetShadowScale() const { return m_fShadowScale; }
    void SetShadowScale(float scale) { m_fShadowScale = scale; }

private:
    bool IsRenderedShadow() const { return m_bRenderShadow; }
    bool IsScaledShadow() const { return !m_bRenderShadow; }

    bool m_bRenderShadow = true; // the owner is drawn into the render target first
    float m_fShadowScale = 1.0f; // of the box's half-size without a rendered texture; stored last
    cHandleT<eRenderTarget> m_renderTarget;
    cHandleT<eShadowFillModelMtl> m_fillMaterial;
    eRedrawMaterials m_materials;
    float m_fNearPlane = 0.1f; // metres along the shadow's frame
    float m_fFarPlane = 4.0f; // also the shadow's volume radius
};

extern template class cReflected<eShadowTemplate, eDynamicGeomTemplate>;
