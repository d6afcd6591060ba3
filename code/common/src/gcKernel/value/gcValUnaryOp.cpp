/*
 * Applies one of a fixed set of single-argument operations to the value of one operand expression.
 * Evaluate works the operand out directly, while Compile emits the operand followed by a unary
 * step. Both end in the same static Apply, so a change to an operation's arithmetic there reaches
 * both routes. Angles go in and come out in degrees, though the maths beneath works in radians.
 */
#include "gcKernel/value/gcValUnaryOp.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcRoundToInt.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include "mAlgebra/mAngle.h"

#include <cmath>
#include <type_traits>

template class cReflected<gcValUnaryOp, gcValue>;

const cEnum* cGetEnum(gcValUnaryOp::gcOp)
{
    using O = gcValUnaryOp;
    static const cEnumTable s_table("Unary Ops", {
        {"!", O::kNot},
        {"abs", O::kAbs},
        {"floor", O::kFloor},
        {"ceil", O::kCeil},
        {"round", O::kRound},
        {"sqrt", O::kSqrt},
        {"sin", O::kSin},
        {"cos", O::kCos},
        {"tan", O::kTan},
        {"inc", O::kInc},
        {"dec", O::kDec},
        {"-", O::kNegate},
        {"fixHeading", O::kFixHeading},
        {"hours", O::kHours},
        {"minutes", O::kMinutes},
        {"seconds", O::kSeconds},
        {"even", O::kEven},
        {"arcsin", O::kArcSin},
        {"arccos", O::kArcCos},
        {"arctan", O::kArcTan},
        {"square", O::kSquare},
        {"cube", O::kCube},
        {"sign", O::kSign},
    });
    // The table's size is deduced from the list above, so an operation without a name, or a name
    // without an operation, stops the build. Only the count is checked, not which value a name is
    // paired with.
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<O::kNumOps>>, "one name for every operation");
    return &s_table;
}

const cFields& gcValUnaryOp::Fields()
{
    static const cFieldTable<2> s_fields("General", gcValue::Properties(), {
        cField<&gcValUnaryOp::m_Op>(cPropertyKind_Enum, "Operation", "Unary Operation"),
        cField<&gcValUnaryOp::m_Operand>(cPropertyKind_ObjectRelationship, "Operands", "Unary Operands"),
    });
    return s_fields;
}

float gcValUnaryOp::Evaluate() const
{
    return Apply(m_Op, gcEvaluateOperand(m_Operand.Get()));
}

bool gcValUnaryOp::Compile(gcCompiler& compiler) const
{
    // The operand has to be emitted first, because the unary step works on its result.
    compiler.Operand(m_Operand.Get());
    compiler.Unary([](int op, float x) { return Apply(static_cast<gcOp>(op), x); }, m_Op);
    return true;
}

float gcValUnaryOp::Apply(gcOp op, float x)
{
    switch (op) {
    case kNot: return Truth(x == 0.0f);
    case kAbs: return std::fabs(x);
    case kFloor: return static_cast<float>(std::floor(static_cast<double>(x)));
    case kCeil: return static_cast<float>(std::ceil(static_cast<double>(x)));
    case kRound: return static_cast<float>(gcRoundToInt(x));
    case kSqrt: return static_cast<float>(std::sqrt(static_cast<double>(x)));
    case kSin: return mAngle::Sin(mAngle::ToRadians(x));
    case kCos: return mAngle::Cos(mAngle::ToRadians(x));
    case kTan: return mAngle::Tan(mAngle::ToRadians(x));
    case kInc: return x + 1.0f;
    case kDec: return x - 1.0f;
    case kNegate: return -x;
    case kFixHeading: return mAngle::WrapOnce(x);
    // Hours, minutes and seconds split a count of seconds: 3725 gives 1, 2 and 5. Hours do not
    // wrap at 24.
    case kHours: return std::floor(x / 3600.0f);
    case kMinutes: return std::floor(std::fmod(x / 60.0f, 60.0f));
    case kSeconds: return std::floor(std::fmod(x, 60.0f));
    // The fraction is dropped before the test, so 2.9 counts as even and 3.1 as odd.
    case kEven: return Truth(cTruncateToInt32(x) % 2 == 0);
    // The input is limited first, since an arcsine has no real value outside -1 to 1.
    case kArcSin: return mAngle::ToDegrees(mAngle::Asin(mAngle::ClampUnit(x)));
    case kArcCos: return mAngle::ToDegrees(mAngle::Acos(mAngle::ClampUnit(x)));
    case kArcTan: return mAngle::ToDegrees(mAngle::Atan(x));
    case kSquare: return x * x;
    case kCube: return x * x * x;
    // Zero gives 1, so the result is never 0.
    case kSign: return x < 0.0f ? -1.0f : 1.0f;
    }
    return 0.0f;
}

// There is a single operand slot, so the index is ignored and a new child replaces the current
// one.
void gcValUnaryOp::SetChild(int /*index*/, gcExpression* child)
{
    gcReplaceOperand(m_Operand, child);
}

unsigned int gcValUnaryOp::GetExprFlags() const
{
    constexpr unsigned int kPrefix = kExprFlag_Function;
    constexpr unsigned int kCall = kExprFlag_Function | kExprFlag_OpenParen | kExprFlag_CloseParen;
    return m_Op == kNot || m_Op == kNegate ? kPrefix : kCall;
}

void gcValUnaryOp::GetText(gcText& out) const
{
    out.AppendEnum(m_Op);
}
