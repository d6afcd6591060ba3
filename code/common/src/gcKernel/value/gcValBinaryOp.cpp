#include "gcKernel/value/gcValBinaryOp.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include "mAlgebra/mAngle.h"

#include <cmath>
#include <type_traits>

template class cReflected<gcValBinaryOp, gcValue>;

const cEnum* cGetEnum(gcValBinaryOp::gcOp)
{
    using O = gcValBinaryOp;
    static const cEnumTable s_table("Binary Ops", {
        {"and", O::kAnd},
        {"or", O::kOr},
        {"<", O::kLess},
        {"<=", O::kLessEqual},
        {"==", O::kEqual},
        {">=", O::kGreaterEqual},
        {">", O::kGreater},
        {"!=", O::kNotEqual},
        {"+", O::kAdd},
        {"-", O::kSubtract},
        {"*", O::kMultiply},
        {"/", O::kDivide},
        {"%", O::kModulo},
        {"min", O::kMin},
        {"max", O::kMax},
        {"pow", O::kPow},
        {"deltaHeading", O::kDeltaHeading},
    });
    static_assert(std::is_same_v<decltype(s_table), const cEnumTable<O::kNumOps>>, "one name for every operation");
    return &s_table;
}

const cFields& gcValBinaryOp::Fields()
{
    static const cFieldTable<3> s_fields("General", gcValue::Properties(), {
        cField<&gcValBinaryOp::m_Op>(cPropertyKind_Enum, "Operation", "Binary Operation"),
        cField<&gcValBinaryOp::m_Operands>(),
        cProperty(gcOperandsRecord("Operands", "Binary Operands", kNumOperands, gcValue::Type())),
    });
    return s_fields;
}

float gcValBinaryOp::Evaluate() const
{
    const float left = gcEvaluateOperand(m_Operands[0].Get());
    const gcValue* const right = m_Operands[1].Get();
    if (static_cast<uint32_t>(m_Op) >= static_cast<uint32_t>(kNumOps)) {
        return 0.0f;
    }
    if (m_Op == kAnd) {
        return Truth(IsTrue(left) && IsTrue(gcEvaluateOperand(right)));
    }
    if (m_Op == kOr) {
        return Truth(IsTrue(left) || IsTrue(gcEvaluateOperand(right)));
    }
    return Apply(m_Op, left, gcEvaluateOperand(right));
}

float gcValBinaryOp::Apply(gcOp op, float left, float right)
{
    switch (op) {
    case kLess: return Truth(left < right);
    case kLessEqual: return Truth(left <= right);
    case kEqual: return Truth(left == right);
    case kGreaterEqual: return Truth(left >= right);
    case kGreater: return Truth(left > right);
    case kNotEqual: return Truth(left != right);
    case kAdd: return left + right;
    case kSubtract: return left - right;
    case kMultiply: return left * right;
    case kDivide: return right == 0.0f ? 0.0f : left / right;
    case kModulo:
        return right == 0.0f ? 0.0f : static_cast<float>(std::fmod(static_cast<double>(left), static_cast<double>(right)));
    case kMin: return left < right ? left : right;
    case kMax: return left > right ? left : right;
    case kPow: return static_cast<float>(std::pow(static_cast<double>(left), static_cast<double>(right)));
    case kDeltaHeading: return mAngle::WrapOnce(right - left);
    case kAnd:
    case kOr: break;
    }
    return 0.0f;
}

unsigned int gcValBinaryOp::GetExprFlags() const
{
    constexpr unsigned int kInfix = kExprFlag_OpenParen | kExprFlag_CloseParen;
    constexpr unsigned int kCall = kInfix | kExprFlag_Function;
    return m_Op == kMin || m_Op == kMax || m_Op == kPow || m_Op == kDeltaHeading ? kCall : kInfix;
}

void gcValBinaryOp::GetText(gcText& out) const
{
    out.AppendEnum(m_Op);
}
