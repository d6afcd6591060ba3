#pragma once

// gcDoReturn: ends the running event with its value's result (0 without a value), which
// Apply gives to the event's caller.

#include "gcKernel/action/gcAction.h"

#include "cFoundation/object/cBasePtr.h"

class gcDoReturn : public cReflected<gcDoReturn, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoReturn", .friendlyName = "Return", .id = 119};
    static constexpr unsigned int kVersion = 1;
    static_assert(kTypeInfo.id == gcExpression::kReturnTypeId, "the reachability walk knows returns by this id");

    explicit gcDoReturn(cBase* owner) : cReflected(owner) {}

    // Sets the run's return flag and result; answers the result.
    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    int GetMaxChildren() const override { return 1; }
    gcExpression* GetChild(int index) const override { return index == 0 ? m_Value.Get() : nullptr; }
    void SetChild(int index, gcExpression* child) override;
    // "return", a blank, the value.
    unsigned int GetExprFlags() const override { return kExprFlag_Function | kExprFlag_OpenBlank; }
    void GetText(gcText& out) const override;
    eColor GetTextColor() const override { return eColor(0xFF400080u); }

    static const cFields& Fields();

private:
    cBasePtrT<gcExpression> m_Value {this};
};

extern template class cReflected<gcDoReturn, gcAction>;
