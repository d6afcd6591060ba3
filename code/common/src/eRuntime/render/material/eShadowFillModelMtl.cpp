/*
 * Describes, loads and copies a model material that has a colour and blending but no texture rows.
 * It adds no members to the copy, so eModelMtl's assignment carries the data. The constructor,
 * OnRead and assignment each end in CreateData.
 */
#include "eRuntime/render/material/eShadowFillModelMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eShadowFillModelMtl, eModelMtl>;

const cFields& eShadowFillModelMtl::Fields()
{
    static const cFieldTable<5> s_fields("General", eGeomMtl::Properties(), {
        cProperty(eModelMtl::FlagsRecord()),
        cProperty(eModelMtl::CullFlagsRecord()),
        cProperty(eModelMtl::BlendModeRecord()),
        cProperty(eModelMtl::DiffuseColorRecord("Color")),
        ePlatformBlock<eShadowFillModelMtl>(),
    });
    return s_fields;
}

bool eShadowFillModelMtl::OnRead(unsigned int /*version*/)
{
    CreateData();
    return true;
}

eShadowFillModelMtl::eShadowFillModelMtl(cBase* owner) : cReflected(owner) { CreateData(); }

eShadowFillModelMtl& eShadowFillModelMtl::operator=(const eShadowFillModelMtl& source)
{
    eModelMtl::operator=(source);
    CreateData();
    return *this;
}

// Leaves the material unchanged when the source is null or of another type; the cast relies on
// that test.
void eShadowFillModelMtl::AssignCopy(const cBase* source)
{
    if (source != nullptr && source->IsA(Type())) {
        *this = static_cast<const eShadowFillModelMtl&>(*source);
    }
}
