/*
 * Script action that evaluates a value once and runs the first case that matches it, or the
 * default list when none does. The value is shared with the cases through the static
 * s_fCurCondition, so it must be set before any case is tested. The answer is 1 when a case
 * matched or a return or break stopped the search, and 0 when the default ran.
 */
#include "gcKernel/action/gcDoSwitch.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcEventNotify.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoSwitch, gcAction>;

float gcDoSwitch::s_fCurCondition = 0.0f;

const cFields& gcDoSwitch::Fields()
{
    static const cFieldTable<3> s_fields("General", gcAction::Properties(), {
        cField<&gcDoSwitch::m_Value>(),
        cField<&gcDoSwitch::m_Cases>(),
        cField<&gcDoSwitch::m_Default>(),
    });
    return s_fields;
}

float gcDoSwitch::Evaluate() const
{
    gcEvent::gcStack* const frame = gcEvent::GetCurStackItem();
    if (m_Value.Get() == nullptr || frame == nullptr) {
        return 0.0f;
    }
    s_fCurCondition = m_Value->Evaluate();
    // Running the cases moves the frame's current expression, so it is kept here and put back
    // afterwards.
    gcExpression* const outer = frame->pCurExpression;
    float answer = 1.0f;
    if (!RunCases()) {
        m_Default.Evaluate();
        answer = 0.0f;
    }
    frame->pCurExpression = outer;
    // A break ends at this switch, so enclosing code does not see it. Only the break flag is
    // cleared.
    frame->pStackData->flags &= ~gcEventStackData::kFlag_Break;
    return answer;
}

bool gcDoSwitch::Compile(gcCompiler& compiler) const
{
    if (m_Value.Get() == nullptr) {
        compiler.Number(0.0f);
        return true;
    }
    compiler.Switch(
        m_Value.Get(),
        [](int /*op*/, float condition) {
            s_fCurCondition = condition;
            return condition;
        },
        m_Cases, m_Default);
    return true;
}

bool gcDoSwitch::RunCases() const
{
    gcEvent::gcStack* const frame = gcEvent::GetCurStackItem();
    for (gcExpression* c = m_Cases.GetHead(); c != nullptr; c = c->GetNext()) {
        // Tested before each case. Answering true here also keeps the default from running.
        if (frame->pStackData->IsReturningOrBreaking()) {
            return true;
        }
        frame->pCurExpression = c;
        // A commented-out case is still notified, but it is not evaluated and so cannot match.
        gcEventNotify::NotifyExpression(frame->pEvent, c);
        if (!c->IsCommentedOut() && gcValue::IsTrue(c->Evaluate())) {
            return true;
        }
    }
    return false;
}

void gcDoSwitch::SetChild(int /*index*/, gcExpression* child)
{
    gcReplaceOperand(m_Value, child);
}

gcExpression* gcDoSwitch::GetBranch(int index) const
{
    return index == 0 ? m_Cases.GetHead() : index == 1 ? m_Default.GetHead() : nullptr;
}

void gcDoSwitch::SetBranch(int index, gcExpression* first)
{
    if (index == 0) {
        m_Cases.SetHead(first);
    } else if (index == 1) {
        m_Default.SetHead(first);
    }
}

void gcDoSwitch::GetText(gcText& out) const
{
    out.Append("switch");
}
