#pragma once

// gcValBinaryOp: one operation of two operands: logic ("and" and "or" skip the right operand
// when the left decides), comparisons, arithmetic (division and remainder by zero give 0.0),
// minimum and maximum, power and the turn between two headings. The left operand is always
// evaluated first; an operation the table does not name gives 0.0 without the right one. An
// empty operand counts as 0.0.

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

#include <cstdint>

class gcValBinaryOp : public cReflected<gcValBinaryOp, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValBinaryOp", .friendlyName = "Binary Op", .id = 111};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kNumOperands = 2; // left, right

    // "Binary Ops"; the names are the operators' texts.
    enum gcOp : int32_t {
        kAnd = 0,
        kOr = 1,
        kLess = 2,
        kLessEqual = 3,
        kEqual = 4,
        kGreaterEqual = 5,
        kGreater = 6,
        kNotEqual = 7,
        kAdd = 8,
        kSubtract = 9,
        kMultiply = 10,
        kDivide = 11,
        kMin = 12,
        kMax = 13,
        kPow = 14,
        kModulo = 15, // "%", with the sign of the left operand
        kDeltaHeading = 16, // the signed turn in degrees from heading left to heading right
    };
    static constexpr int kNumOps = 17;

    explicit gcValBinaryOp(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return kNumOperands; }
    gcExpression* GetChild(int index) const override { return gcOperandAt(m_Operands, index); }
    void SetChild(int index, gcExpression* child) override { gcReplaceOperand(m_Operands, index, child); }
    // "( a + b )"; "min", "max", "pow" and "deltaHeading" as functions, "min( a, b )".
    unsigned int GetExprFlags() const override;
    void GetText(gcText& out) const override;

    gcOp GetOp() const { return m_Op; }
    void SetOp(gcOp op)
    {
        NoteEdit();
        m_Op = op;
    }

    static const cFields& Fields();

private:
    gcOp m_Op = kAnd;
    cBasePtrT<gcValue> m_Operands[kNumOperands] {cBasePtrT<gcValue> {this}, cBasePtrT<gcValue> {this}};
};

const cEnum* cGetEnum(gcValBinaryOp::gcOp);

extern template class cReflected<gcValBinaryOp, gcValue>;
