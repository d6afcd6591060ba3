#pragma once

// gcDoSetValue: the script's assignment: sets its target (an assignable value) to its
// source's value, or combines the two first ("+=", "-=", "*=", "/="; float arithmetic, so a
// division by zero assigns an infinity or NaN). Answers the source's value. The target is
// read only for the combining operators; whether the assignment takes is the target's
// business. An empty source counts as 0.0; without a target nothing is set.

#include "gcKernel/action/gcAction.h"
#include "gcKernel/value/gcLValue.h"

#include "cFoundation/object/cBasePtr.h"

#include <cstdint>

class gcDoSetValue : public cReflected<gcDoSetValue, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoSetValue", .friendlyName = "Set Value", .id = 120};
    static constexpr unsigned int kVersion = 2;

    // "Assignment Ops".
    enum gcOp : int32_t {
        kAssign = 0, // "="
        kAdd = 1, // "+="
        kSubtract = 2, // "-=": target - source
        kMultiply = 3, // "*="
        kDivide = 4, // "/=": target / source
    };

    explicit gcDoSetValue(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return 2; }
    // 0: the target; any other index: the source.
    gcExpression* GetChild(int index) const override;
    // 0: the target, which takes only an assignable value; 1: the source.
    void SetChild(int index, gcExpression* child) override;
    // "target op source".
    unsigned int GetExprFlags() const override { return 0; }
    void GetText(gcText& out) const override;

    // The operator's text; "???" for a value the table does not name.
    static const char* GetOpText(gcOp op);

    gcOp GetOp() const { return m_Op; }
    void SetOp(gcOp op)
    {
        NoteEdit();
        m_Op = op;
    }

    static const cFields& Fields();

private:
    // How the operator combines the target's current value with the source; null for "="
    // and for a value the table does not name.
    static gcCombineFn GetCombine(gcOp op);
    // Sets the target from current and source as the operator says; answers source.
    float Assign(float current, float source) const;

    gcOp m_Op = kAssign;
    cBasePtrT<gcLValue> m_Target {this};
    cBasePtrT<gcExpression> m_Source {this};
};

const cEnum* cGetEnum(gcDoSetValue::gcOp);

extern template class cReflected<gcDoSetValue, gcAction>;
