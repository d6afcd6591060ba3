/*
 * Reads and writes one cell of a table as a float, with row and column given by script values.
 * gcTableCell::Find does the lookup in both directions, and GetText leaves the wording to
 * gcTableCell as well.
 */
#include "gcKernel/value/gcValTableEntry.h"

#include "gcKernel/value/gcTableCell.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValTableEntry, gcLValue>;

const cFields& gcValTableEntry::Fields()
{
    static const cFieldTable<3> s_fields("General", gcLValue::Properties(), {
        cField<&gcValTableEntry::m_Table>(cPropertyKind_SubObject, "Table Template", "")
            .ReadBy<&gcReadReference<gcDesiredTableTemplate, 2>>(),
        cField<&gcValTableEntry::m_Row>(cPropertyKind_OwnedValue, "Row", ""),
        cField<&gcValTableEntry::m_Column>(cPropertyKind_OwnedValue, "Column", ""),
    });
    return s_fields;
}

float gcValTableEntry::Evaluate() const
{
    int row = 0;
    // Find returns the column and hands back the row through the pointer. The row is used only
    // when the column is not null; without a column the read gives 0.
    const gcTableColumn* const column = gcTableCell::Find(m_Table, m_Row, m_Column, &row);
    return column != nullptr ? column->Get(row) : 0.0f;
}

void gcValTableEntry::Set(float value)
{
    int row = 0;
    if (gcTableColumn* const column = gcTableCell::Find(m_Table, m_Row, m_Column, &row)) {
        column->Set(row, value);
    }
}

void gcValTableEntry::GetText(gcText& out) const
{
    gcTableCell::GetText(m_Table, m_Row, m_Column, out);
}
