/*
 * Repeats a body while a condition is nonzero, up to kMaxIterations passes, either directly or
 * through the compiler's While with the same limit. Direct evaluation borrows the iterator of the
 * current event's stack data and puts it back when the loop ends.
 */
#include "gcKernel/action/gcDoWhile.h"

#include "gcKernel/script/gcEvent.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcDoWhile, gcAction>;

const cFields& gcDoWhile::Fields()
{
    static const cFieldTable<2> s_fields("General", gcAction::Properties(), {
        cField<&gcDoWhile::m_Condition>(),
        cField<&gcDoWhile::m_Body>(),
    });
    return s_fields;
}

float gcDoWhile::Evaluate() const
{
    gcEventStackData* const data = gcEvent::GetCurStackData();
    if (m_Condition.Get() == nullptr || data == nullptr) {
        return 0.0f;
    }
    cBase* const iterator = data->iterator;
    float answer = 0.0f;
    for (int pass = 0; pass < kMaxIterations && m_Condition->Evaluate() != 0.0f; ++pass) {
        // Clears what the previous pass or the surrounding code left, so the body starts without
        // an iterator.
        data->iterator = nullptr;
        answer = m_Body.Evaluate();
        if (data->IsReturningOrBreaking()) {
            break;
        }
    }
    // A break ends with this loop and must not stop an enclosing one; a return stays flagged for
    // the caller.
    data->flags &= ~gcEventStackData::kFlag_Break;
    data->iterator = iterator;
    return answer;
}

bool gcDoWhile::Compile(gcCompiler& compiler) const
{
    if (m_Condition.Get() == nullptr) {
        compiler.Number(0.0f);
        return true;
    }
    return compiler.While(m_Condition.Get(), m_Body, kMaxIterations);
}

void gcDoWhile::SetChild(int /*index*/, gcExpression* child)
{
    gcReplaceOperand(m_Condition, child);
}

void gcDoWhile::GetText(gcText& out) const
{
    out.Append("while");
}
