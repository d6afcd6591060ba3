#pragma once

// gcTableColumnGUID: a table column of GUID cells, given as text in their "%08X%08X" form and
// as the number 1 for a GUID, 0 for none. Numbers do not set them, and they have no stream
// form.

#include "gcKernel/script/data/gcTableColumnCells.h"

#include "cFoundation/system/cGUID.h"

class gcTableColumnGUID : public gcTableColumnCells<gcTableColumnGUID, cGUID> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumnGUID", .friendlyName = "TableColumnGUID", .id = 583};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kTextSize = 32; // characters of a text parsed, terminator included

    using gcTableColumnCells::gcTableColumnCells;
    using gcTableColumn::Get;

    void Set(int /*row*/, float /*value*/) override {}
    // The text's first kTextSize - 1 characters, narrowed, parsed by cGUID::Set.
    void Set(int row, const char16_t* text, bool fromScript) override;
    void Get(int row, cGUID& out) const override;
    float Get(int row) const override { return HasCell(row) && m_Cells[row].IsValid() ? 1.0f : 0.0f; }
    void Get(int row, char16_t* out, int length) const override;
};

extern template class cReflected<gcTableColumnGUID, gcTableColumn>;
