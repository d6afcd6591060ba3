#pragma once

// gcTableColumnStringTable: a table column whose cells are the strings of a string table,
// row i the table's slot i; the column holds only the table's handle. Texts typed in the
// editor go into the table; a script's table string does not change it. Without a string
// table the column is not valid: it gives no texts and cannot be sized.

#include "gcKernel/script/data/gcTableColumn.h"

#include "cFoundation/object/cHandle.h"

class gcTableColumnStringTable : public cReflected<gcTableColumnStringTable, gcTableColumn> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableColumnStringTable",
        .friendlyName = "TableColumnStringTable", .id = 581};
    static constexpr unsigned int kVersion = 1;

    explicit gcTableColumnStringTable(cBase* owner) : cReflected(owner) {}

    cHandleT<gcStringTable> GetStringTable() const { return m_StringTable; }
    void SetStringTable(const cHandleT<gcStringTable>& table) { m_StringTable = table; }

    using gcTableColumn::Get;

    bool IsValid() const override { return m_StringTable.Get() != nullptr; }
    // The string table's slots become rows; logged and nothing without a string table.
    void SetSize(int rows) override;
    int GetNumCells() const override { return kCellsNotOwn; }
    void Set(int /*row*/, float /*value*/) override {}
    // The string table's slot row gets the text, unless fromScript.
    void Set(int row, const char16_t* text, bool fromScript) override;
    // The string of row, when there is one; out is left as it was otherwise.
    void Get(int row, gcStringRef& out) const override;
    // The text of row's string, "" for a string without text; the empty text without one.
    void Get(int row, char16_t* out, int length) const override;
    // The texts of the rows without regard to the case of A to Z; a row without a string
    // sorts as the empty text.
    int Compare(int a, int b) const override;
    cObject* GetContainer() const override { return m_StringTable.Get(); }

    static const cFields& Fields();

private:
    // The string of row; null without a string table, outside its slots or for an empty one.
    const gcString* StringOf(int row) const;

    cHandleT<gcStringTable> m_StringTable; // "StringTable"
};

extern template class cReflected<gcTableColumnStringTable, gcTableColumn>;
