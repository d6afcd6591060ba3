/*
 * Keeps one GUID per row, set from text and read back as a GUID or as text. Rows without a cell
 * take the base column's empty answers.
 */
#include "gcKernel/script/data/gcTableColumnGUID.h"

template class cReflected<gcTableColumnGUID, gcTableColumn>;

void gcTableColumnGUID::Set(int row, const char16_t* text, bool /*fromScript*/)
{
    // The text is narrowed into a buffer of kTextSize first, because the GUID is parsed from char
    // text.
    char narrow[kTextSize];
    cStrCopy(narrow, text, kTextSize);
    cGUID guid;
    guid.Set(narrow);
    Store(row, guid);
}

void gcTableColumnGUID::Get(int row, cGUID& out) const
{
    if (HasCell(row)) {
        out = m_Cells[row];
    } else {
        gcTableColumn::Get(row, out);
    }
}

void gcTableColumnGUID::Get(int row, char16_t* out, int length) const
{
    if (!HasCell(row)) {
        gcTableColumn::Get(row, out, length);
        return;
    }
    char text[cGUID::kTextLength + 1];
    CopyText(out, length, m_Cells[row].GetText(text));
}
