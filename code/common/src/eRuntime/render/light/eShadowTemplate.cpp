/*
 * Describes the settings of a shadow: whether the owner is rendered into a texture, the target and
 * fill material for that, the scale for the other case, and the materials and planes used by both.
 * The field table serves the editor and the reading of stored data at once, with a separate order
 * for each. eShadow reads the values on each reset, cull of receivers and draw.
 */
#include "eRuntime/render/light/eShadowTemplate.h"

#include "eRuntime/render/light/eShadow.h"
#include "eRuntime/render/material/eRenderTarget.h"
#include "eRuntime/render/material/eShadowFillModelMtl.h"
#include "eRuntime/system/eReadHandles.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eShadowTemplate, eDynamicGeomTemplate>;

// The rows stand in the editor's order; the block keeps the scale last. A render target or
// fill material that is not loaded leaves its handle empty and the template readable.
const cFields& eShadowTemplate::Fields()
{
    using T = eShadowTemplate;
    constexpr uint8_t kReferenceFlags = 1;
    // The StoredAt positions run from 0 to 6 without a gap or repeat. They follow the stored data,
    // so moving a row in the editor must leave its number alone: Shadow Scale is the second row
    // here but the last value read.
    static const cFieldTable<7> s_fields("General", eDynamicGeomTemplate::Properties(), {
        cField<&T::m_bRenderShadow>(cPropertyKind_Bool, "Render Shadow", "Renders an entity into the shadow texture")
            .StoredAt(0),
        cField<&T::m_fShadowScale>(cPropertyKind_Float, "Shadow Scale",
            "Scale to apply to the shadow. Only valid for non-render to texture")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 10.0, 2).ApplicableIf<&T::IsScaledShadow>(); })
            .StoredAt(6),
        cField<&T::m_renderTarget>(cPropertyKind_FirstReference, "Render target", "Texture to render the shadow into")
            .Shown([](cPropertyDesc& record) {
                // Target and fill material apply only to a rendered shadow. If the target is
                // empty, eShadow::RenderOwner returns early and the receivers are still redrawn.
                record.Accepts(eRenderTarget::Type(), kReferenceFlags).ApplicableIf<&T::IsRenderedShadow>();
            })
            .ReadBy<&eReadHandleOrEmpty<cHandleT<eRenderTarget>>>()
            .StoredAt(1),
        cField<&T::m_fillMaterial>(cPropertyKind_Material, "Fill Material", "Material to fill render target with")
            .Shown([](cPropertyDesc& record) {
                record.Accepts(eShadowFillModelMtl::Type(), kReferenceFlags).ApplicableIf<&T::IsRenderedShadow>();
            })
            .ReadBy<&eReadHandleOrEmpty<cHandleT<eShadowFillModelMtl>>>()
            .StoredAt(2),
        cField<&T::m_materials>(eRedrawGeom::MaterialsProperty<&T::m_materials>()).StoredAt(3),
        cField<&T::m_fNearPlane>(cPropertyKind_Float, "Near Plane", "near plane of the projection")
            .Shown([](cPropertyDesc& record) { record.Range(0.01, 16.0, 2); })
            .StoredAt(4),
        cField<&T::m_fFarPlane>(cPropertyKind_Float, "Far Plane", "far plane of the projection")
            .Shown([](cPropertyDesc& record) { record.Range(0.01, 16.0, 2); })
            .StoredAt(5),
    });
    return s_fields;
}

eShadowTemplate::eShadowTemplate(cBase* owner) : cReflected(owner)
{
    SetFadeDistance(20.0f);
}

const cType* eShadowTemplate::GetInstanceType() const { return eShadow::Type(); }
