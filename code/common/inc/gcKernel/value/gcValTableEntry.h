#pragma once

// gcValTableEntry: a cell of a table template as a number, read and assigned by scripts: the
// table a reference finds, at the row and the column its two values give (gcTableCell). A
// cell that does not exist reads 0 and takes nothing; string and GUID cells read 0 and ignore
// numbers.

#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcLValue.h"

class gcValTableEntry : public cReflected<gcValTableEntry, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValTableEntry", .friendlyName = "Table Entry", .id = 536};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // the table as a bare handle

    explicit gcValTableEntry(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    void Set(float value) override;
    // The reference's text, then "[row, column]".
    void GetText(gcText& out) const override;

    gcDesiredTableTemplate& GetTable() { return m_Table; }
    gcDesiredValue& GetRow() { return m_Row; }
    gcDesiredValue& GetColumn() { return m_Column; }

    static const cFields& Fields();

private:
    gcDesiredTableTemplate m_Table {this}; // "Table Template": the initiator
    gcDesiredValue m_Row {this};
    gcDesiredValue m_Column {this};
};

extern template class cReflected<gcValTableEntry, gcLValue>;
