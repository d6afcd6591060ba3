/*
 * Describes the settings that dynamic lights share, their redraw materials and radius, as a
 * reflected field table, and names eDynamicLight as the type that goes with them. The table is
 * built once, on the first call to Fields.
 */
#include "eRuntime/render/light/eDynamicLightTemplate.h"

#include "eRuntime/render/light/eDynamicLight.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eDynamicLightTemplate, eDynamicGeomTemplate>;

const cFields& eDynamicLightTemplate::Fields()
{
    using T = eDynamicLightTemplate;
    static const cFieldTable<2> s_fields("General", eDynamicGeomTemplate::Properties(), {
        cField<&T::m_materials>(eRedrawGeom::MaterialsProperty<&T::m_materials>()),
        cField<&T::m_fRadius>(cPropertyKind_Float, "Radius", "")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 255.0, 2); }),
    });
    return s_fields;
}

eDynamicLightTemplate::eDynamicLightTemplate(cBase* owner) : cReflected(owner)
{
    SetFadeDistance(50.0f);
}

const cType* eDynamicLightTemplate::GetInstanceType() const { return eDynamicLight::Type(); }
