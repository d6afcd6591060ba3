/*
 * Describes a list of user-assigned booleans to the property system; it extends the gcNamedSet
 * properties, and GetValueName from there labels each element.
 */
#include "gcKernel/script/data/gcBoolSet.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcBoolSet, gcNamedSet>;

const cFields& gcBoolSet::Fields()
{
    static const cFieldTable<1> s_fields("General", gcNamedSet::Properties(), {
        cField<&gcBoolSet::m_Values>(
            cPropertyDesc::List<&gcBoolSet::m_Values>(cPropertyKind_Bool, "Values", "User-assigned values.", 0)
                .ListFlags(1)
                .ElementLabels<&gcNamedSet::GetValueName>()),
    });
    return s_fields;
}
