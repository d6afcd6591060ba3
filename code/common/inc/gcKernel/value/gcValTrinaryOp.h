#pragma once

// gcValTrinaryOp: one operation of three operands: clamping, interpolation and steps, the
// range test, heading tolerance, wrapping, damping and the choice "V1 ? V2 : V3". The operands
// are evaluated in order, each at most once; the range test and the choice skip the operand
// that cannot change the result. An operation the table does not name gives 0.0 and
// evaluates nothing; an empty operand counts as 0.0.

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

#include <cstdint>

class gcValTrinaryOp : public cReflected<gcValTrinaryOp, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValTrinaryOp", .friendlyName = "Trinary Op", .id = 112};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kNumOperands = 3; // Value1, Value2, Value3

    // "Trinary Ops"; the names are the operators' texts.
    enum gcOp : int32_t {
        kClamp = 0, // V1 into V2..V3
        kLerp = 1, // from V2 to V3 by V1
        kRange = 2, // V2 <= V1 <= V3, each bound exclusive by its flag
        kHeadingTol = 3, // heading V2 within V3 degrees of heading V1
        kWrap = 4,
        kDampen = 5,
        kBoxStep = 6,
        kDampenHeading = 7,
        kChoice = 8, // "?"
        kSmoothStep = 9,
        kSmoothLerp = 10,
    };
    static constexpr int kNumOps = 11;

    // Bits of the bounds flags: which bounds of "range" exclude their value.
    static constexpr uint32_t kBound_LowerExclusive = 1;
    static constexpr uint32_t kBound_UpperExclusive = 2;

    explicit gcValTrinaryOp(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return kNumOperands; }
    gcExpression* GetChild(int index) const override { return gcOperandAt(m_Operands, index); }
    void SetChild(int index, gcExpression* child) override { gcReplaceOperand(m_Operands, index, child); }
    // Functions, "clamp( a, b, c )"; the choice bare, "a ? b : c".
    unsigned int GetExprFlags() const override;
    const char* GetTextSeparator(int index) const override;
    void GetText(gcText& out) const override;

    gcOp GetOp() const { return m_Op; }
    void SetOp(gcOp op)
    {
        NoteEdit();
        m_Op = op;
    }
    uint32_t GetBoundsFlags() const { return m_BoundsFlags; }
    void SetBoundsFlags(uint32_t flags) { m_BoundsFlags = flags; }

    static const cFields& Fields();

private:
    float Operand(int index) const { return gcEvaluateOperand(m_Operands[index].Get()); }
    float EvaluateRange() const;
    // Every operation of the three operands' values, evaluated in order.
    static float Apply(gcOp op, float v1, float v2, float v3);

    uint32_t m_BoundsFlags = 0; // kBound_..., not shown to the editor
    gcOp m_Op = kClamp;
    cBasePtrT<gcValue> m_Operands[kNumOperands] {cBasePtrT<gcValue> {this}, cBasePtrT<gcValue> {this},
                                                 cBasePtrT<gcValue> {this}};
};

const cEnum* cGetEnum(gcValTrinaryOp::gcOp);

extern template class cReflected<gcValTrinaryOp, gcValue>;
