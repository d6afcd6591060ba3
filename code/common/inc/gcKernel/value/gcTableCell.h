#pragma once

// gcTableCell: the cell a table value names (gcTableString, gcValTableEntry): the table its
// reference finds in the running script, at the row and the column its two values give,
// truncated (an empty value counts as 0), and the text that names it.

#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredValue.h"

class gcText;

struct gcTableCell {
    // The cell's column, its row in *outRow; null when the table, the row or the column is
    // missing (the column is not evaluated for a missing table or row).
    static gcTableColumn* Find(const gcDesiredTableTemplate& table, const gcDesiredValue& row,
                               const gcDesiredValue& column, int* outRow);
    // The reference's text, then "[row, column]" with each value's full text.
    static void GetText(const gcDesiredTableTemplate& table, const gcDesiredValue& row, const gcDesiredValue& column,
                        gcText& out);
};
