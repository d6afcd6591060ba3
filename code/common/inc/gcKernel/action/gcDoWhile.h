#pragma once

// gcDoWhile: runs its body while its condition is true, at most kMaxIterations times, with
// the frame's iterator object null at the start of every pass and restored afterwards. A
// break in the body ends the loop only; a return ends the whole run.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/script/gcExpressionList.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoWhile : public cReflected<gcDoWhile, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoWhile", .friendlyName = "While", .id = 465};
    static constexpr unsigned int kVersion = 1;
    static constexpr int kMaxIterations = 10000;

    explicit gcDoWhile(cBase* owner) : cReflected(owner) {}

    // The body's last answer; 0 when it never ran or there is no condition.
    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return 1; }
    int GetMaxBranches() const override { return 1; }
    gcExpression* GetChild(int index) const override { return index == 0 ? m_Condition.Get() : nullptr; }
    void SetChild(int index, gcExpression* child) override;
    // Every index is the body.
    gcExpression* GetBranch(int /*index*/) const override { return m_Body.GetHead(); }
    void SetBranch(int /*index*/, gcExpression* first) override { m_Body.SetHead(first); }
    void GetText(gcText& out) const override;

    gcExpressionList& GetBody() { return m_Body; }

    static const cFields& Fields();

private:
    cBasePtrT<gcValue> m_Condition {this};
    gcExpressionList m_Body {this};
};

extern template class cReflected<gcDoWhile, gcAction>;
