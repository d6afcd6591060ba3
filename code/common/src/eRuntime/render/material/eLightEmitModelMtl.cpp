/*
 * A one-pass model material that also carries the intensity and colour of the light it emits. Both
 * values are stored and editable, and are copied along with the base on assignment.
 */
#include "eRuntime/render/material/eLightEmitModelMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eLightEmitModelMtl, eOnePassModelMtl>;

const cFields& eLightEmitModelMtl::Fields()
{
    using T = eLightEmitModelMtl;
    constexpr uint8_t kColorSwitch = 1;
    static const cFieldTable<2> s_fields("Emitter Properties", eOnePassModelMtl::Properties(), {
        cField<&T::m_fIntensity>(cPropertyKind_Float, "Intensity", "Intensity of the light")
            .Shown([](cPropertyDesc& record) { record.Range(0.0, 1000.0, 2); }),
        cField<&T::m_lightColor>(cPropertyKind_Color, "Color", "Color of the light")
            .Shown([](cPropertyDesc& record) { record.ColorSwitch(kColorSwitch); }),
    });
    return s_fields;
}

bool eLightEmitModelMtl::OnRead(unsigned int /*version*/)
{
    // Rebuilds the material's data once the stored fields are in place.
    CreateData();
    return true;
}

eLightEmitModelMtl::eLightEmitModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eLightEmitModelMtl& eLightEmitModelMtl::operator=(const eLightEmitModelMtl& source)
{
    eOnePassModelMtl::operator=(source);
    m_fIntensity = source.m_fIntensity;
    m_lightColor = source.m_lightColor;
    return *this;
}

void eLightEmitModelMtl::AssignCopy(const cBase* source)
{
    // Without the type test the downcast could read the light fields from an object that has none;
    // a null or unrelated source changes nothing.
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eLightEmitModelMtl&>(*source);
    }
}
