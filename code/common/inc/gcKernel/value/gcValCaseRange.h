#pragma once

// gcValCaseRange: a value of a switch case that matches a whole range: it gives the running
// switch's value when that lies within its two bounds, else the bound it passed, so the case
// matches exactly when low <= value <= high. Empty bounds count as 0.0.

#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcValCaseRange : public cReflected<gcValCaseRange, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValCaseRange", .friendlyName = "Case Range", .id = 208};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kNumBounds = 2; // low, high

    explicit gcValCaseRange(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return kNumBounds; }
    gcExpression* GetChild(int index) const override { return gcOperandAt(m_Bounds, index); }
    void SetChild(int index, gcExpression* child) override { gcReplaceOperand(m_Bounds, index, child); }
    // "( low - high )".
    unsigned int GetExprFlags() const override { return kExprFlag_OpenParen | kExprFlag_CloseParen; }
    void GetText(gcText& out) const override;
    // The colour of switch cases.
    eColor GetTextColor() const override { return eColor(0xFF808000u); }

    static const cFields& Fields();

private:
    cBasePtrT<gcValue> m_Bounds[kNumBounds] {cBasePtrT<gcValue> {this}, cBasePtrT<gcValue> {this}};
};

extern template class cReflected<gcValCaseRange, gcValue>;
