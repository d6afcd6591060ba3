#include "eRuntime/render/material/eDynamicLightModelMtl.h"

#include "eRuntime/render/material/eShadowFillModelMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eDynamicLightModelMtl, eModelMtl>;

// One group that shows nothing: the class shows the fill material's records, which edit the
// same base fields.
const cFields& eDynamicLightModelMtl::Fields()
{
    static const cFieldTable<1> s_fields("General", eShadowFillModelMtl::Properties(), {
        ePlatformBlock<eDynamicLightModelMtl>(),
    });
    return s_fields;
}

bool eDynamicLightModelMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

// A new light pass adds to what was drawn and leaves the depth of the lit geometry alone.
eDynamicLightModelMtl::eDynamicLightModelMtl(cBase* owner) : cReflected(owner)
{
    SetGeometryFlag(kNoZWrite, true);
    SetBlendMode(kBlendAdd);
    CreateData();
}

eDynamicLightModelMtl& eDynamicLightModelMtl::operator=(const eDynamicLightModelMtl& source)
{
    eModelMtl::operator=(source);
    CreateData();
    return *this;
}
