#pragma once

// gcDoSwitchCase: one case of a switch: up to three values, alternatives to one another; the
// first that equals the running switch's value exactly runs the body and ends the switch.
// Cases do not fall through.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/script/gcOperandSlot.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoSwitchCase : public cReflected<gcDoSwitchCase, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSwitchCase", .friendlyName = "Switch Case", .id = 215};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kNumValues = 3;

    explicit gcDoSwitchCase(cBase* owner) : cReflected(owner) {}

    // 1 after running the body for a matching value, else 0. The values are tried up to the
    // first empty slot.
    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return kNumValues; }
    int GetMaxBranches() const override { return 1; }
    gcExpression* GetChild(int index) const override { return gcOperandAt(m_Values, index); }
    void SetChild(int index, gcExpression* child) override { gcReplaceOperand(m_Values, index, child); }
    gcExpression* GetBranch(int index) const override { return index == 0 ? m_Body.GetHead() : nullptr; }
    void SetBranch(int index, gcExpression* first) override;
    // "case", a blank, the values separated by ", ".
    unsigned int GetExprFlags() const override { return kExprFlag_Function | kExprFlag_OpenBlank; }
    void GetText(gcText& out) const override;
    // The composed text, then ":".
    void GetTextRecursive(gcText& out) const override;
    eColor GetTextColor() const override { return eColor(0xFF808000u); }

    gcExpressionList& GetBody() { return m_Body; }

    static const cFields& Fields();

private:
    gcExpressionList m_Body {this};
    cBasePtrT<gcValue> m_Values[kNumValues] {cBasePtrT<gcValue> {this}, cBasePtrT<gcValue> {this},
                                             cBasePtrT<gcValue> {this}};
};

extern template class cReflected<gcDoSwitchCase, gcAction>;
