#pragma once

// gcDoSwitch: evaluates its value into s_fCurCondition, then walks its case list: the first
// case that answers true (a gcDoSwitchCase whose value matched, or any other action, which
// answers 1.0) ends the switch; when none does, the default list runs. A break inside ends
// the switch only.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoSwitch : public cReflected<gcDoSwitch, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSwitch", .friendlyName = "Switch", .id = 214};
    static constexpr unsigned int kVersion = 1;

    explicit gcDoSwitch(cBase* owner) : cReflected(owner) {}

    // 1 when a case ended the switch (or a return or break did), 0 after the default list.
    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return 1; }
    int GetMaxBranches() const override { return 2; }
    gcExpression* GetChild(int index) const override { return index == 0 ? m_Value.Get() : nullptr; }
    void SetChild(int index, gcExpression* child) override;
    // 0: the case list, 1: the default list.
    gcExpression* GetBranch(int index) const override;
    void SetBranch(int index, gcExpression* first) override;
    void GetText(gcText& out) const override;

    gcExpressionList& GetCases() { return m_Cases; }
    gcExpressionList& GetDefault() { return m_Default; }

    static const cFields& Fields();

    // The value of the switch that is running; the cases compare against it.
    static float s_fCurCondition;

private:
    // Walks the cases as a list does; true when one ended the switch.
    bool RunCases() const;

    cBasePtrT<gcValue> m_Value {this};
    gcExpressionList m_Cases {this};
    gcExpressionList m_Default {this};
};

extern template class cReflected<gcDoSwitch, gcAction>;
