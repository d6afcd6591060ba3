#pragma once

// gcTableColumnFloat: a table column of 32-bit float cells, shown as "%.2f".

#include "gcKernel/script/data/gcTableColumnCells.h"

class gcTableColumnFloat : public gcTableColumnCells<gcTableColumnFloat, float> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumnFloat", .friendlyName = "TableColumnFloat", .id = 580};
    static constexpr unsigned int kVersion = 1;

    using gcTableColumnCells::gcTableColumnCells;
    using gcTableColumn::Get;
    using gcTableColumn::Read;
    using gcTableColumn::Write;

    void Set(int row, float value) override { Store(row, value); }
    // cAtoF of the text.
    void Set(int row, const char16_t* text, bool fromScript) override;
    float Get(int row) const override { return HasCell(row) ? m_Cells[row] : 0.0f; }
    void Get(int row, char16_t* out, int length) const override;

    // The count, then each cell as a float with the short forms of 0 and 1.
    void Write(cOutStream& stream) const override;
    bool Read(cInStream& stream) override;
};

extern template class cReflected<gcTableColumnFloat, gcTableColumn>;
