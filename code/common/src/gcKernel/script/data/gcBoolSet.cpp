#include "gcKernel/script/data/gcBoolSet.h"

template class cReflected<gcBoolSet, gcNamedSet>;

const gcFields& gcBoolSet::Fields()
{
    static const gcFieldTable<1> s_fields("General", gcNamedSet::Properties(), {
        gcField<&gcBoolSet::m_Values>(
            cPropertyDesc::List<&gcBoolSet::m_Values>(cPropertyKind_Bool, "Values", "User-assigned values.", 0)
                .ListFlags(1)
                .ElementLabels<&gcNamedSet::GetValueName>()),
    });
    return s_fields;
}
