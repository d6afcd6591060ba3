/*
 * Declares the single field of a surface set: a list of surfaces, edited as "Surfaces", that
 * accepts eSurface objects and is given a limit of 500.
 */
#include "eRuntime/collision/eSurfaceSet.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<eSurfaceSet, cObject>;

const cFields& eSurfaceSet::Fields()
{
    constexpr uint32_t kListLimit = 500;
    static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
        cField<&eSurfaceSet::m_surfaces>(cPropertyDesc::List<&eSurfaceSet::m_surfaces>(ePropertyKind_Surface,
            "Surfaces", "List of surfaces for this set.", kListLimit)
                                             .Accepts(eSurface::Type())),
    });
    return s_fields;
}
