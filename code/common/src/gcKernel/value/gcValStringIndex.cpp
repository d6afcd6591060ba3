/*
 * Gives the position of a chosen string in its string table as a float, or 0 when there is no
 * table, and prints the choice as table and string name.
 */
#include "gcKernel/value/gcValStringIndex.h"

#include "gcKernel/script/gcPropertyKind.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValStringIndex, gcValue>;

const cFields& gcValStringIndex::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValStringIndex::m_String>(gcPropertyKind_String, "String", "").Shown([](cPropertyDesc& record) {
            record.Accepts(gcString::Type(), 0, gcStringTable::Type());
        }),
    });
    return s_fields;
}

float gcValStringIndex::Evaluate() const
{
    return m_String.Get() != nullptr ? static_cast<float>(m_String.sub.GetIndex()) : 0.0f;
}

void gcValStringIndex::GetText(gcText& out) const
{
    out.Append("[").AppendReference(m_String.handle);
    if (const gcStringTable* const table = m_String.Get()) {
        const int slot = m_String.sub.GetIndex();
        const gcString* const string = table->Get(slot);
        out.Append(".");
        if (m_String.sub.IsEmpty()) {
            out.Append("<none>");
        } else if (slot >= table->GetNumStrings() || (string != nullptr && string->GetHandle() != m_String.sub)) {
            out.Append("???");
        } else if (string == nullptr) {
            out.AppendF("<%i>", slot);
        } else {
            char name[gcString::kNameSize] = "";
            string->GetName(name);
            out.Append(name);
        }
    }
    out.Append("]");
}
