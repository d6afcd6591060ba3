/*
 * Presents the strings of a gcStringTable as a column, holding a reference to the table and no
 * cells of its own. Sizing and Set pass through to that table, and the reads find their string
 * with StringOf. Without a table assigned, sizing only warns, Set does nothing and text reads come
 * back empty.
 */
#include "gcKernel/script/data/gcTableColumnStringTable.h"

#include "gcKernel/script/gcPropertyKind.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcTableColumnStringTable, gcTableColumn>;

const cFields& gcTableColumnStringTable::Fields()
{
    static const cFieldTable<1> s_fields("General", gcTableColumn::Properties(), {
        cField<&gcTableColumnStringTable::m_StringTable>(gcPropertyKind_StringTable, "StringTable", "")
            .Shown([](cPropertyDesc& record) { record.Accepts(gcStringTable::Type()); }),
    });
    return s_fields;
}

void gcTableColumnStringTable::SetSize(int rows)
{
    gcStringTable* const table = m_StringTable.Get();
    if (table == nullptr) {
        cLogWarn_("Cannot size table column without a string table assigned");
        return;
    }
    table->SetNumStrings(rows);
}

void gcTableColumnStringTable::Set(int row, const char16_t* text, bool fromScript)
{
    gcStringTable* const table = m_StringTable.Get();
    // Writes from a script are dropped, so a script cannot change the shared string table through
    // this column.
    if (!fromScript && table != nullptr) {
        table->Set(row, text);
    }
}

// Null means either no table or no string for the row, and callers treat both alike.
const gcString* gcTableColumnStringTable::StringOf(int row) const
{
    const gcStringTable* const table = m_StringTable.Get();
    return table != nullptr ? table->Get(row) : nullptr;
}

void gcTableColumnStringTable::Get(int row, gcStringRef& out) const
{
    // When there is no string, out keeps whatever the caller had in it.
    if (const gcString* const string = StringOf(row)) {
        out = gcStringRef(m_StringTable, string->GetHandle());
    }
}

void gcTableColumnStringTable::Get(int row, char16_t* out, int length) const
{
    // The base column handles both a missing string and a length of 0, and it writes nothing for
    // the latter.
    if (const gcString* const string = StringOf(row); string != nullptr && length > 0) {
        cStrCopy(out, string->Get(), length);
    } else {
        gcTableColumn::Get(row, out, length);
    }
}

int gcTableColumnStringTable::Compare(int a, int b) const
{
    const gcString* const stringA = StringOf(a);
    const gcString* const stringB = StringOf(b);
    // A literal takes the place of a missing string, so rows without one can still be ordered and
    // no null is dereferenced.
    return cStrCompare(stringA != nullptr ? stringA->Get() : u"", stringB != nullptr ? stringB->Get() : u"", true);
}
