#pragma once

// gcDoBreak: ends the innermost loop or switch of the running script; outside any, it ends
// the run's lists like a return but leaves the result alone.

#include "gcKernel/action/gcAction.h"

class gcDoBreak : public cReflected<gcDoBreak, gcAction> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDoBreak", .friendlyName = "Break", .id = 245};
    static constexpr unsigned int kVersion = 1;

    explicit gcDoBreak(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    bool Compile(gcCompiler& compiler) const override;
    void GetText(gcText& out) const override;
};

extern template class cReflected<gcDoBreak, gcAction>;
