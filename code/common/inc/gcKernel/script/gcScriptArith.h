#pragma once

// gcScriptArith: the arithmetic of the scripts' binary operations, written once for the tree
// (gcValBinaryOp) and the compiled form (gcCompiledList): comparisons give 1.0 and 0.0,
// division and remainder by zero give 0.0, the remainder has the sign of the left operand.
// Pure functions; any thread.

#include "mAlgebra/mAngle.h"

#include <cmath>
#include <cstdint>

// In the order of gcValBinaryOp::gcOp, which names every operation scripts store; "and" and
// "or" decide on their left operand and have no arithmetic here.
enum gcArithOp : uint8_t {
    kArith_Less = 2,
    kArith_LessEqual,
    kArith_Equal,
    kArith_GreaterEqual,
    kArith_Greater,
    kArith_NotEqual,
    kArith_Add,
    kArith_Subtract,
    kArith_Multiply,
    kArith_Divide,
    kArith_Min,
    kArith_Max,
    kArith_Pow,
    kArith_Modulo,
    kArith_DeltaHeading,
    kArith_End, // one past the last
};

// left % right as the double-precision fmod of the two floats gives it. Two integral
// operands below 2^24 take the exact integer path, whose remainder is the same number; a
// zero remainder keeps the left operand's sign, as fmod's does.
inline float gcScriptModulo(float left, float right)
{
    if (right == 0.0f) {
        return 0.0f;
    }
    constexpr float kExactInts = 16777216.0f;
    if (std::fabs(left) < kExactInts && std::fabs(right) < kExactInts) {
        const int32_t l = static_cast<int32_t>(left);
        const int32_t r = static_cast<int32_t>(right);
        if (static_cast<float>(l) == left && static_cast<float>(r) == right) {
            const int32_t remainder = l % r;
            return remainder != 0 ? static_cast<float>(remainder) : std::copysign(0.0f, left);
        }
    }
    return static_cast<float>(std::fmod(static_cast<double>(left), static_cast<double>(right)));
}

// The operation op of left and right; 0.0 for a value outside the table.
inline float gcScriptArith(unsigned int op, float left, float right)
{
    switch (op) {
    case kArith_Less: return left < right ? 1.0f : 0.0f;
    case kArith_LessEqual: return left <= right ? 1.0f : 0.0f;
    case kArith_Equal: return left == right ? 1.0f : 0.0f;
    case kArith_GreaterEqual: return left >= right ? 1.0f : 0.0f;
    case kArith_Greater: return left > right ? 1.0f : 0.0f;
    case kArith_NotEqual: return left != right ? 1.0f : 0.0f;
    case kArith_Add: return left + right;
    case kArith_Subtract: return left - right;
    case kArith_Multiply: return left * right;
    case kArith_Divide: return right == 0.0f ? 0.0f : left / right;
    case kArith_Min: return left < right ? left : right;
    case kArith_Max: return left > right ? left : right;
    case kArith_Pow: return static_cast<float>(std::pow(static_cast<double>(left), static_cast<double>(right)));
    case kArith_Modulo: return gcScriptModulo(left, right);
    case kArith_DeltaHeading: return mAngle::WrapOnce(right - left);
    default: return 0.0f;
    }
}
