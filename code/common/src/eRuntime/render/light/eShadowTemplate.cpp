#include "eRuntime/render/light/eShadowTemplate.h"

#include "cFoundation/object/cPropertyGroup.h"
#include "eRuntime/render/light/eShadow.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/system/eReadHandles.h"

template class cReflected<eShadowTemplate, eDynamicGeomTemplate>;

eShadowTemplate::eShadowTemplate(cBase* owner) : cReflected(owner)
{
    SetFadeDistance(20.0f);
}

const cPropertyGroup* eShadowTemplate::Properties()
{
    using T = eShadowTemplate;
    static const cPropertyTable s_general("General", eDynamicGeomTemplate::Properties(), {
        cPropertyDesc::Field<&T::m_bRenderShadow>(cPropertyKind_Bool, "Render Shadow",
            "Renders an entity into the shadow texture"),
        cPropertyDesc::Field<&T::m_fShadowScale>(cPropertyKind_Float, "Shadow Scale",
            "Scale to apply to the shadow. Only valid for non-render to texture")
            .Range(0.0, 10.0, 2)
            .ApplicableIf<&T::IsScaledShadow>(),
        cPropertyDesc::Field<&T::m_renderTarget>(cPropertyKind_FirstReference, "Render target",
            "Texture to render the shadow into")
            .Accepts(eRenderTarget::Type(), 1)
            .ApplicableIf<&T::IsRenderedShadow>(),
        cPropertyDesc::Field<&T::m_fillMaterial>(cPropertyKind_Material, "Fill Material",
            "Material to fill render target with")
            .Accepts(eShadowFillModelMtl::Type(), 1)
            .ApplicableIf<&T::IsRenderedShadow>(),
        eRedrawGeom::MaterialsProperty<&T::m_materials>(),
        cPropertyDesc::Field<&T::m_fNearPlane>(cPropertyKind_Float, "Near Plane", "near plane of the projection")
            .Range(0.01, 16.0, 2),
        cPropertyDesc::Field<&T::m_fFarPlane>(cPropertyKind_Float, "Far Plane", "far plane of the projection")
            .Range(0.01, 16.0, 2),
    });
    return &s_general;
}

void eShadowTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) {
        block.Write(m_bRenderShadow);
        m_renderTarget.Write(block);
        m_fillMaterial.Write(block);
        m_materials.Write(block);
        block.Write(m_fNearPlane);
        block.Write(m_fFarPlane);
        block.Write(m_fShadowScale);
    });
}

// Read aside and taken whole, so a refused block leaves every field as it was.
bool eShadowTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) {
        bool renderShadow = false;
        cHandleT<eRenderTarget> renderTarget;
        cHandleT<eShadowFillModelMtl> fillMaterial;
        eRedrawMaterials materials;
        float planes[2] = {};
        float shadowScale = 0.0f;
        block.Read(renderShadow);
        renderTarget.ReadHeldBy(block, this);
        fillMaterial.ReadHeldBy(block, this);
        if (!eReadHandles(block, this, "eShadowTemplate", &materials)) {
            return false;
        }
        block.Read(2, planes);
        block.Read(shadowScale);
        m_bRenderShadow = renderShadow;
        m_renderTarget = renderTarget;
        m_fillMaterial = fillMaterial;
        m_materials = materials;
        m_fNearPlane = planes[0];
        m_fFarPlane = planes[1];
        m_fShadowScale = shadowScale;
        return true;
    });
}

void eShadowTemplate::VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                                      unsigned int flags)
{
    eDynamicGeomTemplate::VisitReferences(mask, referrer, visit, context, flags);
    VisitReferenced(m_renderTarget.cHandle::Get(), mask, this, visit, context, flags);
    VisitReferenced(m_fillMaterial.cHandle::Get(), mask, this, visit, context, flags);
    eRedrawGeom::VisitMaterials(m_materials, mask, this, visit, context, flags);
}

const cType* eShadowTemplate::GetInstanceType() const { return eShadow::Type(); }
