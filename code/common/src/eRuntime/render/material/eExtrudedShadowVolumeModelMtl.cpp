/*
 * A shadow volume material that adds no fields to its base, only its own CreateData step after
 * construction and assignment.
 */
#include "eRuntime/render/material/eExtrudedShadowVolumeModelMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eExtrudedShadowVolumeModelMtl, eShadowVolumeModelMtl>;

// The base's constructor ran the base's CreateData, before this class existed.
eExtrudedShadowVolumeModelMtl::eExtrudedShadowVolumeModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eExtrudedShadowVolumeModelMtl& eExtrudedShadowVolumeModelMtl::operator=(const eExtrudedShadowVolumeModelMtl& source)
{
    eShadowVolumeModelMtl::operator=(source);
    CreateData();
    return *this;
}

void eExtrudedShadowVolumeModelMtl::AssignCopy(const cBase* source)
{
    // A null source or one of another kind leaves this material unchanged; the type test is what
    // makes the downcast valid.
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eExtrudedShadowVolumeModelMtl&>(*source);
    }
}

const cFields& eExtrudedShadowVolumeModelMtl::Fields()
{
    static const cFieldTable<0> s_fields("General", eShadowVolumeModelMtl::Properties());
    return s_fields;
}
