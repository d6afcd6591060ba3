/*
 * Script action that ends the current event with a value. Evaluate flags the event's stack data as
 * returned and stores the result there, while Compile emits the operand followed by a return.
 */
#include "gcKernel/action/gcDoReturn.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoReturn, gcAction>;

const cFields& gcDoReturn::Fields()
{
    static const cFieldTable<1> s_fields("General", gcAction::Properties(), {
        cField<&gcDoReturn::m_Value>(),
    });
    return s_fields;
}

float gcDoReturn::Evaluate() const
{
    // An empty operand returns 0.
    const float result = m_Value.Get() != nullptr ? m_Value->Evaluate() : 0.0f;
    // Outside a running event there is nothing to flag, and the value is simply returned.
    if (gcEventStackData* const data = gcEvent::GetCurStackData()) {
        data->flags |= gcEventStackData::kFlag_Return;
        data->result = result;
    }
    return result;
}

bool gcDoReturn::Compile(gcCompiler& compiler) const
{
    compiler.Operand(m_Value.Get());
    compiler.Return();
    return true;
}

void gcDoReturn::SetChild(int index, gcExpression* child)
{
    // The action has one operand, so other indices are ignored.
    if (index == 0) {
        gcReplaceOperand(m_Value, child);
    }
}

void gcDoReturn::GetText(gcText& out) const
{
    out.Append("return");
}
