/*
 * Applies one operation to two operand values, either directly in Evaluate or as code emitted by
 * Compile. The two paths mirror each other, down to what an operation outside the table does, so a
 * change to one needs the same change in the other. The arithmetic itself lies in gcScriptArith
 * and is chosen by the operation's number.
 */
#include "gcKernel/value/gcValBinaryOp.h"

#include "gcKernel/script/gcCompiler.h"
#include "gcKernel/script/gcScriptArith.h"
#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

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

// Evaluate and Compile pass m_Op on as a bare number, so a shift in either enum would silently
// select another operation.
static_assert(int(kArith_Less) == int(gcValBinaryOp::kLess) && int(kArith_Modulo) == int(gcValBinaryOp::kModulo) &&
                  int(kArith_DeltaHeading) == int(gcValBinaryOp::kDeltaHeading) &&
                  int(kArith_End) == gcValBinaryOp::kNumOps,
              "the arithmetic follows the operations' numbers");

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
    // Evaluated before the operation is checked, so its side effects happen even when the result
    // is 0.
    const float left = gcEvaluateOperand(m_Operands[0].Get());
    const gcValue* const right = m_Operands[1].Get();
    // The unsigned cast turns a negative number into a huge one, so a single comparison covers
    // both ends of the range.
    if (static_cast<uint32_t>(m_Op) >= static_cast<uint32_t>(kNumOps)) {
        return 0.0f;
    }
    if (m_Op == kAnd) {
        // The right operand runs only if the left is true; the or below skips it when the left is
        // true.
        return Truth(IsTrue(left) && IsTrue(gcEvaluateOperand(right)));
    }
    if (m_Op == kOr) {
        return Truth(IsTrue(left) || IsTrue(gcEvaluateOperand(right)));
    }
    return gcScriptArith(static_cast<unsigned int>(m_Op), left, gcEvaluateOperand(right));
}

bool gcValBinaryOp::Compile(gcCompiler& compiler) const
{
    const gcValue* const left = m_Operands[0].Get();
    const gcValue* const right = m_Operands[1].Get();
    if (static_cast<uint32_t>(m_Op) >= static_cast<uint32_t>(kNumOps)) {
        // Matches Evaluate: the left operand runs, its result is dropped and 0 takes its place.
        compiler.Operand(left);
        compiler.Pop();
        compiler.Number(0.0f);
    } else if (m_Op == kAnd || m_Op == kOr) {
        // Logic gets the operands themselves, whereas arithmetic emits both first and then
        // combines them.
        compiler.Logic(left, right, m_Op == kAnd);
    } else {
        compiler.Operand(left);
        compiler.Operand(right);
        compiler.Arith(static_cast<unsigned int>(m_Op));
    }
    return true;
}

unsigned int gcValBinaryOp::GetExprFlags() const
{
    constexpr unsigned int kInfix = kExprFlag_OpenParen | kExprFlag_CloseParen;
    constexpr unsigned int kCall = kInfix | kExprFlag_Function;
    // The four named operations add the function flag; the rest, symbols as well as and and or,
    // carry the parentheses alone.
    return m_Op == kMin || m_Op == kMax || m_Op == kPow || m_Op == kDeltaHeading ? kCall : kInfix;
}

void gcValBinaryOp::GetText(gcText& out) const
{
    out.AppendEnum(m_Op);
}
