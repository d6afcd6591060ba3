/*
 * Reads a string through m_String, either as a reference that pairs the owning table with the
 * string's handle, or as copied characters. The name shown is that of the reference itself.
 */
#include "gcKernel/value/gcStringTableValue.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcStringTableValue, gcStringValue>;

const cFields& gcStringTableValue::Fields()
{
    static const cFieldTable<1> s_fields("General", gcStringValue::Properties(), {
        cField<&gcStringTableValue::m_String>(cPropertyKind_SubObject, "String", "")
            .ReadBy<&gcReadReference<gcDesiredString, 3>>(),
    });
    return s_fields;
}

void gcStringTableValue::Get(gcStringRef& out) const
{
    const gcString* const string = m_String.Get(false);
    cBase* const table = string != nullptr ? string->GetOwner() : nullptr;
    // Tested before the cast, since the owner may be of another type. A missing string, a missing
    // owner or a wrong type empties out.
    if (table != nullptr && table->IsA(gcStringTable::Type())) {
        out = gcStringRef(cHandleT<gcStringTable>(static_cast<gcStringTable*>(table)), string->GetHandle());
    } else {
        out.Empty();
    }
}

void gcStringTableValue::Get(char16_t* out, int size) const
{
    const gcString* const string = m_String.Get(false);
    cStrCopy(out, string != nullptr ? string->Get() : nullptr, size);
}

void gcStringTableValue::GetName(gcText& out) const
{
    m_String.GetName(out);
}
