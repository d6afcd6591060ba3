/*
 * Declares the one field a surface property adds to its named base: its id.
 */
#include "eRuntime/collision/eSurfaceProperty.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSurfaceProperty, cNamed>;

const cFields& eSurfaceProperty::Fields()
{
    static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
        cField<&eSurfaceProperty::m_id>(),
    });
    return s_fields;
}
