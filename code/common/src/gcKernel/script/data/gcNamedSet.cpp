/*
 * Gives value sets their common base: an enumeration that names the set, labels its elements and
 * determines how many there are. Reset applies that size through SetSize.
 */
#include "gcKernel/script/data/gcNamedSet.h"

#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cName.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcNamedSet, cBase>;

const cFields& gcNamedSet::Fields()
{
    static const cFieldTable<1> s_fields("General", cBase::Properties(), {
        cField<&gcNamedSet::m_Enumeration>(gcPropertyKind_Enumeration, "Enumeration",
                                            "The enumeration used to identify this set of attributes.")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcEnumeration::Type()); }),
    });
    return s_fields;
}

void gcNamedSet::GetName(char* out) const
{
    if (out != nullptr) {
        cStrCopy(out, m_Enumeration.GetName(), cName::kTextSize);
    }
}

// Leaves out untouched when the enumeration does not resolve, so the caller should prepare the
// buffer.
void gcNamedSet::GetValueName(int index, char* out) const
{
    if (const gcEnumeration* const enumeration = m_Enumeration.Get()) {
        enumeration->GetEntryName(index, out);
    }
}

void gcNamedSet::Reset(cMemPool* pool, bool full)
{
    if (full) {
        cReflected::Reset(pool, full);
    }
    // An enumeration that is absent or failed to load leaves the size alone, which keeps the
    // existing values.
    const gcEnumeration* const enumeration = m_Enumeration.Get();
    if (enumeration != nullptr && !enumeration->DidLoadFail()) {
        SetSize(enumeration->GetSize());
    }
}
