/*
 * Conditional action that evaluates m_List when its condition is true and m_Else otherwise,
 * returning the chosen list's result. Evaluate makes the choice directly while Compile hands it to
 * the compiler, so a change to one must be matched in the other.
 */
#include "gcKernel/action/gcDoEvaluation.h"

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoEvaluation, gcAction>;

const cFields& gcDoEvaluation::Fields()
{
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&gcDoEvaluation::m_Condition>(),
        cField<&gcDoEvaluation::m_List>(),
        cField<&gcDoEvaluation::m_Else>(),
    });
    return s_fields;
}

float gcDoEvaluation::Evaluate() const
{
    if (m_Condition.Get() == nullptr) {
        return 0.0f;
    }
    return gcValue::IsTrue(m_Condition->Evaluate()) ? m_List.Evaluate() : m_Else.Evaluate();
}

bool gcDoEvaluation::Compile(gcCompiler& compiler) const
{
    // Without a condition the result is a constant 0 and neither list runs, not even m_Else, just
    // as in Evaluate.
    if (m_Condition.Get() == nullptr) {
        compiler.Number(0.0f);
    } else {
        compiler.If(m_Condition.Get(), m_List, m_Else);
    }
    return true;
}

void gcDoEvaluation::SetChild(int /*index*/, gcExpression* child)
{
    gcReplaceOperand(m_Condition, child);
}

gcExpression* gcDoEvaluation::GetBranch(int index) const
{
    return index == 0 ? m_List.GetHead() : index == 1 ? m_Else.GetHead() : nullptr;
}

void gcDoEvaluation::SetBranch(int index, gcExpression* first)
{
    if (index == 0) {
        m_List.SetHead(first);
    } else if (index == 1) {
        m_Else.SetHead(first);
    }
}

bool gcDoEvaluation::IsElseIf() const
{
    const cBase* const owner = GetOwner();
    // The action must be the else list's only entry: being its head is not enough, because a
    // following sibling makes this a plain "if" inside the else.
    return owner != nullptr && owner->IsA(Type()) && static_cast<const gcDoEvaluation*>(owner)->m_Else.GetHead() == this &&
           GetNext() == nullptr;
}

void gcDoEvaluation::GetText(gcText& out) const
{
    out.Append(IsElseIf() ? "else if" : "if");
}
