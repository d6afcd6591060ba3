/*
 * Resolves a table, row and column to a column object and a row index, and writes the same three
 * as table[row, column].
 */
#include "gcKernel/value/gcTableCell.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/system/cFloatToInt.h"

gcTableColumn* gcTableCell::Find(const gcDesiredTableTemplate& table, const gcDesiredValue& row,
                                 const gcDesiredValue& column, int* outRow)
{
    const gcTableTemplate* const found = table.Get(false);
    if (found == nullptr) {
        return nullptr;
    }
    const int rowIndex = cTruncateToInt32(row.Evaluate());
    // The row is cut toward zero before this test, so 2.9 reads row 2 and -0.5 reads row 0, while
    // -1 finds nothing.
    if (rowIndex < 0 || rowIndex >= found->GetNumRows()) {
        return nullptr;
    }
    *outRow = rowIndex;
    return found->GetColumn(cTruncateToInt32(column.Evaluate()));
}

void gcTableCell::GetText(const gcDesiredTableTemplate& table, const gcDesiredValue& row, const gcDesiredValue& column,
                          gcText& out)
{
    table.GetText(out);
    out.Append("[");
    row.GetText(out);
    out.Append(", ");
    column.GetText(out);
    out.Append("]");
}
