/*
 * Turns an enumeration entry into its index, as a float. The entry is unpacked, checked against
 * the enumeration it refers to, and only then asked for the index.
 */
#include "gcKernel/value/gcValEnumerationEntry.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValEnumerationEntry, gcValue>;

const cFields& gcValEnumerationEntry::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValEnumerationEntry::m_Entry>(gcPropertyKind_EmbeddedEnumEntryRef, "Enumeration Entry", ""),
    });
    return s_fields;
}

float gcValEnumerationEntry::Evaluate() const
{
    gcEnumEntryRef entry;
    m_Entry.GetSubObject(&entry);
    const gcEnumeration* const enumeration = entry.Get();
    // A missing enumeration is tested first because IsValid is called on it; either failure gives
    // -1.
    if (enumeration == nullptr || !enumeration->IsValid(entry.sub, 0)) {
        return -1.0f;
    }
    return static_cast<float>(entry.sub.GetIndex());
}

void gcValEnumerationEntry::GetText(gcText& out) const
{
    m_Entry.GetText(out, false);
}
