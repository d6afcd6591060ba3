#include "eRuntime/render/eSpriteMtlSet.h"

#include "eRuntime/render/eSpriteMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSpriteMtlSet, eMaterialSet>;

// The list is eMaterialSet's, stored and visited there; this table only shows it.
const cFields& eSpriteMtlSet::Fields()
{
    constexpr uint32_t kListLimit = 500;
    static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::List<&eSpriteMtlSet::m_materials>(cPropertyKind_Material, "Materials",
            "List of model materials for this set.", kListLimit)
                      .Accepts(eSpriteMtl::Type())),
    });
    return s_fields;
}
