#pragma once

// gcValFireContVariable: what scripts read of an entity's fire container of any kind: its
// flames, its heat in total and its kind. All three are read-only; an entity without a
// container reads 0. Main thread, between fire updates.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

namespace gcValFireContVariableDetail {
enum EVar : int32_t {
    kRoFlameCount = 0,
    kRoHeatTotal = 1,
    kRoContType = 2, // the container's kind plus one: 1 dynamic object to 7 surface
    kNumVars = 3,
};
// "Fire Cont Variable"; found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(EVar);
} // namespace gcValFireContVariableDetail

class gcValFireContVariable
    : public gcValControllerVariableBase<gcValFireContVariable, gcValFireContVariableDetail::EVar,
                                         gcValFireContVariableDetail::kRoFlameCount> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireContVariable", .friendlyName = "FireController Variable",
        .id = 633};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using EVar = gcValFireContVariableDetail::EVar;
    using enum gcValFireContVariableDetail::EVar;

    explicit gcValFireContVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    float Evaluate() const override;
    // Every variable is read-only.
    void Set(float /*value*/) override {}
    // The entity's text, then ".FireCont[%s]" with the variable's name.
    void GetText(gcText& out) const override;

    static const cFields& Fields();
};

extern template class cReflected<gcValFireContVariable, gcLValue>;
