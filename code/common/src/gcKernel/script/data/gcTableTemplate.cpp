#include "gcKernel/script/data/gcTableTemplate.h"

template class cReflected<gcTableTemplate, cObject>;

void gcTableTemplate::SetNumRows(int rows)
{
    for (int i = 0; i < m_Columns.GetSize(); ++i) {
        if (gcTableColumn* const column = m_Columns.Get(i)) {
            column->SetSize(rows);
        }
    }
    m_RowOrder.SetSize(rows, 0);
    for (int i = 0; i < m_RowOrder.GetSize(); ++i) {
        m_RowOrder[i] = i;
    }
}

gcTableColumn* gcTableTemplate::GetColumn(int index) const
{
    return index >= 0 && index < m_Columns.GetSize() ? const_cast<gcTableColumn*>(m_Columns.Get(index)) : nullptr;
}
