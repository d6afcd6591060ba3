/*
 * Describes a list of user-defined strings to the property system, whose elements refer to
 * gcString objects within a gcStringTable; labels come from the GetValueName of gcNamedSet.
 */
#include "gcKernel/script/data/gcStringSet.h"

#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcStringSet, gcNamedSet>;

const cFields& gcStringSet::Fields()
{
    static const cFieldTable<1> s_fields("General", gcNamedSet::Properties(), {
        cField<&gcStringSet::m_Values>(
            cPropertyDesc::List<&gcStringSet::m_Values>(gcPropertyKind_String, "Strings", "User-defined strings.", 0)
                .Accepts(gcString::Type(), 0, gcStringTable::Type())
                .ListFlags(1)
                .ElementLabels<&gcNamedSet::GetValueName>()),
    });
    return s_fields;
}
