/*
 * Answers one of three questions about a table: its number of rows, the number of rows in its
 * query result, or the row at a given place in that result. Only the last one uses the index
 * operand. Without a table the answer is 0.
 */
#include "gcKernel/value/gcValTableInfo.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cFloatToInt.h"

template class cReflected<gcValTableInfo, gcValue>;

const cEnum* cGetEnum(gcValTableInfo::gcVal)
{
    static const cEnumTable s_table("Value", {
        {"TotalRows", gcValTableInfo::kTotalRows},
        {"QueryRows", gcValTableInfo::kQueryRows},
        {"QueryResult", gcValTableInfo::kQueryResult},
    });
    return &s_table;
}

const cFields& gcValTableInfo::Fields()
{
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        cField<&gcValTableInfo::m_Table>(cPropertyKind_SubObject, "Table Template", "")
            .ReadBy<&gcReadReference<gcDesiredTableTemplate, 2>>(),
        cField<&gcValTableInfo::m_Value>(cPropertyKind_Enum, "Value", ""),
        cField<&gcValTableInfo::m_Index>(cPropertyKind_OwnedValue, "Index", "").Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&gcValTableInfo::IsQueryResult>();
        }),
    });
    return s_fields;
}

float gcValTableInfo::Evaluate() const
{
    const gcTableTemplate* const table = m_Table.Get(false);
    if (table == nullptr) {
        return 0.0f;
    }
    switch (m_Value) {
    case kTotalRows:
        return float(table->GetNumRows());
    case kQueryRows:
        return float(table->GetQueryRowCount());
    case kQueryResult: {
        // The index is truncated, so 1.8 asks for result 1. A negative row is turned into 0, the
        // same number that a result on row 0 gives.
        const int row = table->GetQueryResult(cTruncateToInt32(m_Index.Evaluate()));
        return row >= 0 ? float(row) : 0.0f;
    }
    }
    return 0.0f;
}

void gcValTableInfo::GetText(gcText& out) const
{
    m_Table.GetText(out);
    out.AppendF(".%s", cGetEnum(m_Value)->GetEntryName(m_Value));
    // A query result prints its index in brackets, as in .QueryResult[ 1 ] after the table's text;
    // the other two end at the name.
    if (IsQueryResult()) {
        out.Append("[ ");
        m_Index.GetText(out);
        out.Append(" ]");
    }
}
