#pragma once

// gcValUnaryOp: one operation of one operand: logic, rounding, roots, trigonometry in degrees,
// heading and time arithmetic, parity and sign. An empty operand counts as 0.0; an operation
// the table does not name gives 0.0.

#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

#include <cstdint>

class gcValUnaryOp : public cReflected<gcValUnaryOp, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValUnaryOp", .friendlyName = "Unary Op", .id = 110};
    static constexpr unsigned int kVersion = 1;

    // "Unary Ops"; the names are the operators' texts.
    enum gcOp : int32_t {
        kNot = 0, // "!"
        kAbs = 1,
        kFloor = 2,
        kCeil = 3,
        kRound = 4, // halves away from zero
        kSqrt = 5,
        kSin = 6, // of degrees
        kCos = 7,
        kInc = 8,
        kDec = 9,
        kNegate = 10, // "-"
        kFixHeading = 11, // one turn toward -180..180
        kHours = 12, // of seconds
        kMinutes = 13,
        kSeconds = 14,
        kEven = 15,
        kArcSin = 16, // in degrees
        kArcCos = 17,
        kSquare = 18,
        kCube = 19,
        kSign = 20, // -1 below zero, else 1
        kTan = 21,
        kArcTan = 22,
    };
    static constexpr int kNumOps = 23;

    explicit gcValUnaryOp(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return 1; }
    gcExpression* GetChild(int index) const override { return index == 0 ? m_Operand.Get() : nullptr; }
    void SetChild(int index, gcExpression* child) override;
    // "!x" and "-x"; every other operation as a function, "abs( x )".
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
    static float Apply(gcOp op, float x);

    gcOp m_Op = kNot;
    cBasePtrT<gcValue> m_Operand {this};
};

const cEnum* cGetEnum(gcValUnaryOp::gcOp);

extern template class cReflected<gcValUnaryOp, gcValue>;
