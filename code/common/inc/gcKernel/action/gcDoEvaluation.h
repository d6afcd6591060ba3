#pragma once

// gcDoEvaluation: the script's if / else if / else: runs its then list when its condition is
// true (not 0.0; NaN counts as true), else its else list, in the running frame. An if that is
// the only action of another if's else list shows as "else if".

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoEvaluation : public cReflected<gcDoEvaluation, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoEvaluation", .friendlyName = "Evaluation", .id = 118};
    static constexpr unsigned int kVersion = 1;

    explicit gcDoEvaluation(cBase* owner) : cReflected(owner) {}

    // The answer of the list that ran (the frame's result); 0 without a condition.
    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return 1; }
    int GetMaxBranches() const override { return 2; }
    gcExpression* GetChild(int index) const override { return index == 0 ? m_Condition.Get() : nullptr; }
    void SetChild(int index, gcExpression* child) override;
    // 0: the then list, 1: the else list.
    gcExpression* GetBranch(int index) const override;
    void SetBranch(int index, gcExpression* first) override;
    void GetText(gcText& out) const override;

    bool IsElseIf() const;
    gcExpressionList& GetThen() { return m_List; }
    gcExpressionList& GetElse() { return m_Else; }

    static const cFields& Fields();

private:
    cBasePtrT<gcValue> m_Condition {this};
    gcExpressionList m_List {this};
    gcExpressionList m_Else {this};
};

extern template class cReflected<gcDoEvaluation, gcAction>;
