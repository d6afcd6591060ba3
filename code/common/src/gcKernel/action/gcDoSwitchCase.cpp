/*
 * One case of a switch: it compares its values with gcDoSwitch::s_fCurCondition and runs its body
 * on a match. The answer of 1 tells the switch to stop looking, so there is no fall-through into
 * the next case.
 */
#include "gcKernel/action/gcDoSwitchCase.h"

#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoSwitchCase, gcAction>;

const cFields& gcDoSwitchCase::Fields()
{
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&gcDoSwitchCase::m_Body>(),
        cField<&gcDoSwitchCase::m_Values>(),
    });
    return s_fields;
}

float gcDoSwitchCase::Evaluate() const
{
    for (const cBasePtrT<gcValue>& value : m_Values) {
        // The first empty slot ends the list, so values must be packed from the front.
        if (value.Get() == nullptr) {
            break;
        }
        // The comparison is exact. With a condition of 2 and values 1, 2, 2, the second slot runs
        // the body once and the third is not evaluated.
        if (value->Evaluate() == gcDoSwitch::s_fCurCondition) {
            m_Body.Evaluate();
            return 1.0f;
        }
    }
    return 0.0f;
}

bool gcDoSwitchCase::Compile(gcCompiler& compiler) const
{
    const gcExpression* values[kNumValues];
    for (int i = 0; i < kNumValues; ++i) {
        values[i] = m_Values[i].Get();
    }
    compiler.Case(
        values, kNumValues, [](int /*op*/, float value) { return gcValue::Truth(value == gcDoSwitch::s_fCurCondition); },
        m_Body);
    return true;
}

void gcDoSwitchCase::SetBranch(int index, gcExpression* first)
{
    if (index == 0) {
        m_Body.SetHead(first);
    }
}

void gcDoSwitchCase::GetText(gcText& out) const
{
    out.Append("case");
}

void gcDoSwitchCase::GetTextRecursive(gcText& out) const
{
    gcAction::GetTextRecursive(out);
    out.Append(":");
}
