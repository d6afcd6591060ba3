/*
 * Compares two script strings, with or without regard to case. Evaluate reads both into local
 * buffers and either turns the comparison into 1 or 0 or hands its result on as a number, as
 * m_bSimpleComparison decides. GetText follows the same switch.
 */
#include "gcKernel/value/gcValStringCompare.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcValStringCompare, gcValue>;

const cFields& gcValStringCompare::Fields()
{
    static const cFieldTable<4> s_fields("General", gcValue::Properties(), {
        cField<&gcValStringCompare::m_StringA>(cPropertyKind_ObjectRelationship, "String A", ""),
        cField<&gcValStringCompare::m_StringB>(cPropertyKind_ObjectRelationship, "String B", ""),
        cField<&gcValStringCompare::m_bIgnoreCase>(cPropertyKind_Bool, "Ignore Case", ""),
        cField<&gcValStringCompare::m_bSimpleComparison>(cPropertyKind_Bool, "Simple Comparison",
            "If checked, returns true or false, otherwise returns the difference in length")
            .Since(2),
    });
    return s_fields;
}

float gcValStringCompare::Evaluate() const
{
    // The buffers start empty, so an unset string compares as an empty one and two unset strings
    // are equal.
    char a[kCompareSize] = "";
    char b[kCompareSize] = "";
    if (m_StringA.Get() != nullptr) {
        m_StringA->Get(a, kCompareSize);
    }
    if (m_StringB.Get() != nullptr) {
        m_StringB->Get(b, kCompareSize);
    }
    const int difference = cStrCompare(a, b, m_bIgnoreCase);
    if (m_bSimpleComparison) {
        // The two modes answer a match with opposite numbers: equal strings give 1 here and 0 from
        // the return below.
        return difference == 0 ? 1.0f : 0.0f;
    }
    return static_cast<float>(difference);
}

void gcValStringCompare::GetText(gcText& out) const
{
    if (!m_bSimpleComparison) {
        out.Append("StringCompare( ");
    }
    gcStringValue::AppendName(out, m_StringA.Get());
    // Simple mode prints A == B, the other one StringCompare( A, B ).
    out.Append(m_bSimpleComparison ? " == " : ", ");
    gcStringValue::AppendName(out, m_StringB.Get());
    if (!m_bSimpleComparison) {
        out.Append(" )");
    }
}

void gcValStringCompare::SetStringA(gcStringValue* value)
{
    gcTakeOperand(m_StringA, value);
}

void gcValStringCompare::SetStringB(gcStringValue* value)
{
    gcTakeOperand(m_StringB, value);
}
