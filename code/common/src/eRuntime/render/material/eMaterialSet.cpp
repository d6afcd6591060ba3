/*
 * Lists the material array as the one field a set adds to cObject, with no editor row of its own.
 */
#include "eRuntime/render/material/eMaterialSet.h"

#include "eRuntime/render/material/eMaterial.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eMaterialSet, cObject>;

const cFields& eMaterialSet::Fields()
{
    static const cFieldTable<1> s_fields("General", cObject::Properties(), {
        cField<&eMaterialSet::m_materials>(),
    });
    return s_fields;
}
