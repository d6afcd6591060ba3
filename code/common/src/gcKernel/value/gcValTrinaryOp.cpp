/*
 * Computes one of several operations on three operands, such as clamping, interpolation, damping,
 * a range test or a choice. Evaluate does it directly and Compile passes the same work to the
 * script compiler; both use Apply for the plain operations, so a change there reaches both. Range
 * and choice are handled ahead of Apply, because in Evaluate they can leave an operand
 * unevaluated. An operation number outside the enum gives 0 on both paths.
 */
#include "gcKernel/value/gcValTrinaryOp.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include "mAlgebra/mAngle.h"

#include <cmath>
#include <type_traits>

template class cReflected<gcValTrinaryOp, gcValue>;

const cEnum* cGetEnum(gcValTrinaryOp::gcOp)
{
    using O = gcValTrinaryOp;
    static const cEnumTable s_table("Trinary Ops", {
        {"clamp", O::kClamp},
        {"lerp", O::kLerp},
        {"range", O::kRange},
        {"headingTol", O::kHeadingTol},
        {"wrap", "if Value1 < Value2 then Value3 else if Value1 > Value3 then Value2", O::kWrap},
        {"dampen", "Dampens Value2 to Value3 using a K of Value1", O::kDampen},
        {"boxStep", "Clamped linear interpolation between fValue2 and fValue3", O::kBoxStep},
        {"smoothStep", "Clamped smooth linear interpolation between fValue2 and fValue3", O::kSmoothStep},
        {"dampenHeading", "Dampens Value2 to Value3 using a K of Value1 and wrap between 0 to 180 degrees",
            O::kDampenHeading},
        {"smoothLerp",
            "Optimized smoothstep/lerp between fValue2 and fValue3.  Effectively, lerp( smoothStep( x, a, b ), a, b )",
            O::kSmoothLerp},
        {"?", "if ( Value1 ) then Value2 else Value3", O::kChoice},
    });
    // The table's size is deduced from the list above, so an operation added to the enum without a
    // name here stops the build.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<O::kNumOps>>, "one name for every operation");
    return &s_table;
}

const cFields& gcValTrinaryOp::Fields()
{
    static const cFieldTable<4> s_fields("General", gcValue::Properties(), {
        cField<&gcValTrinaryOp::m_BoundsFlags>(),
        cField<&gcValTrinaryOp::m_Op>(cPropertyKind_Enum, "Operation", "Trinary Operation"),
        cField<&gcValTrinaryOp::m_Operands>(),
        cProperty(gcOperandsRecord("Operands", "Trinary Operands", kNumOperands, gcValue::Type())),
    });
    return s_fields;
}

namespace {

// The damping factor of V1: 0 up to 0, V1 up to 1, then 1 (NaN gives 1).
float DampingOf(float k)
{
    if (k <= 0.0f) {
        return 0.0f;
    }
    return k < 1.0f ? k : 1.0f;
}

// Where x lies between two edges, clamped to 0..1. When both edges are the same the ramp
// has no width and the result is a step there: 0 below it, 1 from it on.
float BoxStep(float x, float lower, float upper)
{
    if (upper == lower) {
        return gcValue::Truth(x >= lower);
    }
    // Edges in falling order work too: x of 2 between 10 and 0 gives -8 / -10, which is 0.8.
    const float t = (x - lower) / (upper - lower);
    if (t <= 0.0f) {
        return 0.0f;
    }
    return t > 1.0f ? 1.0f : t;
}

// The smooth ramp (3 - 2t)t² between two edges, 0 below the lower and 1 from the upper on,
// so two equal edges make a step and no division by their zero width happens.
float SmoothStep(float x, float lower, float upper)
{
    if (x < lower) {
        return 0.0f;
    }
    if (x >= upper) {
        return 1.0f;
    }
    // For x of 2.5 between 0 and 10, t is 0.25 and the result 2.5 * 0.0625, which is 0.15625.
    const float t = (x - lower) / (upper - lower);
    return (3.0f - 2.0f * t) * (t * t);
}

} // namespace

float gcValTrinaryOp::Evaluate() const
{
    // The cast to unsigned turns a negative number into a huge one, so a single comparison covers
    // both ends.
    if (static_cast<uint32_t>(m_Op) >= static_cast<uint32_t>(kNumOps)) {
        return 0.0f;
    }
    if (m_Op == kRange) {
        return EvaluateRange();
    }
    if (m_Op == kChoice) {
        // Only the chosen branch is evaluated, so the other one costs nothing and has no effect.
        return IsTrue(Operand(0)) ? Operand(1) : Operand(2);
    }
    const float v1 = Operand(0);
    const float v2 = Operand(1);
    const float v3 = Operand(2);
    return Apply(m_Op, v1, v2, v3);
}

bool gcValTrinaryOp::Compile(gcCompiler& compiler) const
{
    if (static_cast<uint32_t>(m_Op) >= static_cast<uint32_t>(kNumOps)) {
        compiler.Number(0.0f);
        return true;
    }
    if (m_Op == kRange) {
        compiler.Range(m_Operands[0].Get(), m_Operands[1].Get(), m_Operands[2].Get(),
                       (m_BoundsFlags & kBound_LowerExclusive) != 0, (m_BoundsFlags & kBound_UpperExclusive) != 0);
        return true;
    }
    if (m_Op == kChoice) {
        compiler.Choice(m_Operands[0].Get(), m_Operands[1].Get(), m_Operands[2].Get());
        return true;
    }
    // The operands are handed over in the order v1, v2, v3 that Apply expects. The lambda captures
    // nothing, so the operation travels beside it as an argument.
    for (const cBasePtrT<gcValue>& operand : m_Operands) {
        compiler.Operand(operand.Get());
    }
    compiler.Ternary([](int op, float x, float y, float z) { return Apply(static_cast<gcOp>(op), x, y, z); }, m_Op);
    return true;
}

float gcValTrinaryOp::EvaluateRange() const
{
    const float value = Operand(0);
    const float lower = Operand(1);
    const bool aboveLower = (m_BoundsFlags & kBound_LowerExclusive) != 0 ? value > lower : value >= lower;
    // When the lower test fails, the upper operand is not evaluated. A value of 5 with a lower
    // bound of 5 passes the inclusive test and fails the exclusive one; NaN fails both.
    if (!aboveLower) {
        return 0.0f;
    }
    const float upper = Operand(2);
    return Truth((m_BoundsFlags & kBound_UpperExclusive) != 0 ? upper > value : upper >= value);
}

float gcValTrinaryOp::Apply(gcOp op, float v1, float v2, float v3)
{
    switch (op) {
    case kClamp:
        // The lower bound is tested first and wins when the bounds cross: 5 with bounds 8 and 3
        // gives 8.
        if (v2 >= v1) {
            return v2;
        }
        return v3 < v1 ? v3 : v1;
    // Value1 is not clamped: with 10 and 20, 0.25 gives 12.5 and 2 gives 30.
    case kLerp: return (v3 - v2) * v1 + v2;
    case kHeadingTol: return Truth(std::fabs(mAngle::WrapOnce(v2 - v1)) <= v3);
    case kWrap:
        if (v1 < v2) {
            return v3;
        }
        return v1 > v3 ? v2 : v1;
    case kDampen: {
        const float k = DampingOf(v1);
        // K is the share of Value2 that is kept. With 10 and 20, a K of 0.25 gives 17.5, and a K
        // of 1 stays at 10.
        return k * v2 + (1.0f - k) * v3;
    }
    case kBoxStep: return BoxStep(v1, v2, v3);
    case kSmoothStep: return SmoothStep(v1, v2, v3);
    case kDampenHeading: {
        const float k = DampingOf(v1);
        // Same weighting as in kDampen, but applied to the wrapped difference; the sum is wrapped
        // again because adding the step can carry it out of range.
        return mAngle::WrapOnce(v2 + (1.0f - k) * mAngle::WrapOnce(v3 - v2));
    }
    case kSmoothLerp: return v2 + (v3 - v2) * (3.0f - 2.0f * v1) * (v1 * v1);
    case kRange:
    case kChoice: break;
    }
    return 0.0f;
}

unsigned int gcValTrinaryOp::GetExprFlags() const
{
    return m_Op == kChoice ? 0u : kExprFlag_OpenParen | kExprFlag_CloseParen | kExprFlag_Function;
}

const char* gcValTrinaryOp::GetTextSeparator(int index) const
{
    // With the name ? that GetText prints, and without the function flags, this separator gives
    // the form a ? b : c.
    if (m_Op == kChoice) {
        return index == 2 ? " : " : "";
    }
    return gcValue::GetTextSeparator(index);
}

void gcValTrinaryOp::GetText(gcText& out) const
{
    out.AppendEnum(m_Op);
}
