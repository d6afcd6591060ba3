/*
 * Makes a table cell usable as a string that scripts can read and assign. Every access finds the
 * cell anew through gcTableCell, so changed row or column operands take effect at the next call.
 * Where no cell is found, reads leave out as it was and writes do nothing.
 */
#include "gcKernel/value/gcTableString.h"

#include "gcKernel/value/gcTableCell.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcTableString, gcStringLValue>;

const cFields& gcTableString::Fields()
{
    static const cFieldTable<3> s_fields("General", gcStringLValue::Properties(), {
        cField<&gcTableString::m_Table>(cPropertyKind_SubObject, "Table Template", "")
            .ReadBy<&gcReadReference<gcDesiredTableTemplate, 2>>(),
        cField<&gcTableString::m_Row>(cPropertyKind_OwnedValue, "Row", ""),
        cField<&gcTableString::m_Column>(cPropertyKind_OwnedValue, "Column", ""),
    });
    return s_fields;
}

gcTableColumn* gcTableString::FindCell(int* outRow) const
{
    return gcTableCell::Find(m_Table, m_Row, m_Column, outRow);
}

void gcTableString::Get(gcStringRef& out) const
{
    int row = 0;
    if (const gcTableColumn* const column = FindCell(&row)) {
        column->Get(row, out);
    }
}

void gcTableString::Get(char16_t* out, int size) const
{
    int row = 0;
    if (const gcTableColumn* const column = FindCell(&row)) {
        column->Get(row, out, size);
    }
}

void gcTableString::Set(const gcStringValue* source)
{
    int row = 0;
    if (gcTableColumn* const column = FindCell(&row)) {
        // Zeroed because a source may write nothing: another gcTableString without a cell leaves
        // the buffer alone, and the cell then receives empty text. A null source does the same.
        char16_t text[kTransferSize] = {};
        if (source != nullptr) {
            source->Get(text, kTransferSize);
        }
        column->Set(row, text, true);
    }
}

void gcTableString::Set(const char16_t* text)
{
    int row = 0;
    if (gcTableColumn* const column = FindCell(&row)) {
        column->Set(row, text, true);
    }
}

void gcTableString::GetName(gcText& out) const
{
    gcTableCell::GetText(m_Table, m_Row, m_Column, out);
}
