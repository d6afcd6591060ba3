/*
 * Publishes a model material set's list to the property system as a single row. The row accepts
 * only eModelMtl objects and gives the list a limit of 500. The table is built once, on the first
 * call.
 */
#include "eRuntime/render/material/eModelMtlSet.h"

#include "eRuntime/render/material/eModelMtl.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eModelMtlSet, eGeomMtlSet>;

// The list is eMaterialSet's, stored and visited there; this table only shows it.
const cFields& eModelMtlSet::Fields()
{
    constexpr uint32_t kListLimit = 500;
    constexpr uint8_t kReferenceFlags = 1;
    static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
        cProperty(cPropertyDesc::List<&eModelMtlSet::m_materials>(cPropertyKind_Material, "Materials",
            "List of model materials for this set.", kListLimit)
                      .Accepts(eModelMtl::Type(), kReferenceFlags)),
    });
    return s_fields;
}
