/*
 * Keeps one float per row, parsed from text on Set and formatted again on Get. Streams hold the
 * cell count, then the cells, and a stream is read only into a column already sized to match.
 */
#include "gcKernel/script/data/gcTableColumnFloat.h"

template class cReflected<gcTableColumnFloat, gcTableColumn>;

void gcTableColumnFloat::Set(int row, const char16_t* text, bool /*fromScript*/)
{
    Store(row, cAtoF(text));
}

void gcTableColumnFloat::Get(int row, char16_t* out, int length) const
{
    // A row without a cell gives empty text, which keeps it apart from a stored 0, shown as
    // "0.00".
    if (!HasCell(row)) {
        gcTableColumn::Get(row, out, length);
        return;
    }
    char text[64]; // "%.2f" of the largest float takes 43 characters
    std::snprintf(text, sizeof(text), "%.2f", double(m_Cells[row]));
    CopyText(out, length, text);
}

void gcTableColumnFloat::Write(cOutStream& stream) const
{
    WriteCount(stream, m_Cells.GetSize());
    for (int i = 0; i < m_Cells.GetSize(); ++i) {
        stream.Write(m_Cells[i], true);
    }
}

bool gcTableColumnFloat::Read(cInStream& stream)
{
    if (!ReadCount(stream, m_Cells.GetSize())) {
        return false;
    }
    for (int i = 0; i < m_Cells.GetSize(); ++i) {
        stream.Read(m_Cells[i], true);
    }
    return true;
}
