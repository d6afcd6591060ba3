#pragma once

// gcTableString: a cell of a table template as text, read and written by scripts: the table a
// reference finds, at the row and the column its two values give (truncated; an empty value
// counts as 0). A cell that does not exist reads nothing and takes nothing.

#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcStringLValue.h"

class gcTableString : public cReflected<gcTableString, gcStringLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcTableString", .friendlyName = "Table String", .id = 537};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // the table as a bare handle

    explicit gcTableString(cBase* owner) : cReflected(owner) {}

    using gcStringValue::Get;
    // The cell's string of a string table; nothing written for no cell.
    void Get(gcStringRef& out) const override;
    // The cell's text; nothing written for no cell.
    void Get(char16_t* out, int size) const override;
    using gcStringLValue::Set;
    // The cell takes source's text (kTransferSize characters at most; the empty text for no
    // source).
    void Set(const gcStringValue* source) override;
    void Set(const char16_t* text) override;
    // The reference's text, then "[row, column]".
    void GetName(gcText& out) const override;

    gcDesiredTableTemplate& GetTable() { return m_Table; }
    gcDesiredValue& GetRow() { return m_Row; }
    gcDesiredValue& GetColumn() { return m_Column; }

    static const cFields& Fields();

private:
    // The column of the cell, and its row; null when the table, the row or the column is
    // missing.
    gcTableColumn* FindCell(int* outRow) const;

    gcDesiredTableTemplate m_Table {this}; // "Table Template": the initiator
    gcDesiredValue m_Row {this};
    gcDesiredValue m_Column {this};
};

extern template class cReflected<gcTableString, gcStringLValue>;
