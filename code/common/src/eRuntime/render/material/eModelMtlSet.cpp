#include "eRuntime/render/material/eModelMtlSet.h"

#include "eRuntime/render/material/eModelMtl.h"

#include "cFoundation/object/cPropertyGroup.h"

template class cReflected<eModelMtlSet, eGeomMtlSet>;

const cPropertyGroup* eModelMtlSet::Properties()
{
    constexpr uint32_t kListLimit = 500;
    constexpr uint8_t kReferenceFlags = 1;
    static const cPropertyTable s_general("General", cNamed::Properties(), {
        cPropertyDesc::List<&eModelMtlSet::m_materials>(cPropertyKind_Material, "Materials",
            "List of model materials for this set.", kListLimit)
            .Accepts(eModelMtl::Type(), kReferenceFlags),
    });
    return &s_general;
}

void eModelMtlSet::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eModelMtlSet::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
