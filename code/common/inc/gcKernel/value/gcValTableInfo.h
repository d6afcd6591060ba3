#pragma once

// gcValTableInfo: what a table template's rows and its last query hold: the number of rows,
// the number the query kept, or the row at a position of the query's result (its index
// value truncated). 0 without a table, or for a position outside the result.

#include "gcKernel/script/ref/gcDesiredTableTemplate.h"
#include "gcKernel/script/ref/gcDesiredValue.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cEnum.h"

#include <cstdint>

class gcValTableInfo : public cReflected<gcValTableInfo, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValTableInfo", .friendlyName = "Table Info", .id = 584};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // the table as a bare handle

    enum gcVal : int32_t {
        kTotalRows = 0,
        kQueryRows = 1,
        kQueryResult = 2,
    };

    explicit gcValTableInfo(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // The reference's text, ".", the value's name ("???" for none), and for a query result
    // "[ index ]".
    void GetText(gcText& out) const override;

    gcDesiredTableTemplate& GetTable() { return m_Table; }
    gcVal GetValue() const { return m_Value; }
    void SetValue(gcVal value) { m_Value = value; }
    gcDesiredValue& GetIndex() { return m_Index; }

    static const cFields& Fields();

private:
    bool IsQueryResult() const { return m_Value == kQueryResult; }

    gcDesiredTableTemplate m_Table {this}; // "Table Template": the initiator
    gcVal m_Value = kQueryResult; // "Value"
    gcDesiredValue m_Index {this}; // "Index", of a query result
};

const cEnum* cGetEnum(gcValTableInfo::gcVal);

extern template class cReflected<gcValTableInfo, gcValue>;
