/*
 * Clamps the current switch condition to a pair of bounds, so the result equals the condition when
 * it lies within them and differs otherwise. Evaluate does this directly, while Compile emits
 * steps that do the same.
 */
#include "gcKernel/value/gcValCaseRange.h"

#include "gcKernel/action/gcDoSwitch.h"
#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cFieldTable.h"

template class cReflected<gcValCaseRange, gcValue>;

const cFields& gcValCaseRange::Fields()
{
    static const cFieldTable<1> s_fields("General", gcValue::Properties(), {
        cField<&gcValCaseRange::m_Bounds>(),
    });
    return s_fields;
}

float gcValCaseRange::Evaluate() const
{
    const float condition = gcDoSwitch::s_fCurCondition;
    const float low = gcEvaluateOperand(m_Bounds[0].Get());
    // With bounds 2 and 5, a condition of 1 gives 2, and 7 gives 5.
    if (low > condition) {
        return low;
    }
    const float high = gcEvaluateOperand(m_Bounds[1].Get());
    return condition > high ? high : condition;
}

bool gcValCaseRange::Compile(gcCompiler& compiler) const
{
    compiler.Number(0.0f);
    compiler.Step([](int /*op*/, float) { return gcDoSwitch::s_fCurCondition; }); // read before either bound
    compiler.Clamp(m_Bounds[0].Get(), m_Bounds[1].Get());
    return true;
}

void gcValCaseRange::GetText(gcText& out) const
{
    out.Append("-");
}
