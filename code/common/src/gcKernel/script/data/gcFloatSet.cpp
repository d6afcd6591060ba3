/*
 * Describes a list of user-assigned numbers to the property system, limited to plus or minus
 * 9999.999, with element labels supplied by the GetValueName of gcNamedSet.
 */
#include "gcKernel/script/data/gcFloatSet.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcFloatSet, gcNamedSet>;

const cFields& gcFloatSet::Fields()
{
    static const cFieldTable<1> s_fields("General", gcNamedSet::Properties(), {
        cField<&gcFloatSet::m_Values>(
            cPropertyDesc::List<&gcFloatSet::m_Values>(cPropertyKind_Float, "Values", "User-assigned values.", 0)
                .Range(-9999.999, 9999.999, 3)
                .ListFlags(1)
                .ElementLabels<&gcNamedSet::GetValueName>()),
    });
    return s_fields;
}
