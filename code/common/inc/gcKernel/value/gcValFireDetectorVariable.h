#pragma once

// gcValFireDetectorVariable: what scripts read of a fire detector: the flames and the heat of
// what it tracks, summed at its last update. Both are read-only; a reference that finds no
// detector reads 0. Main thread, between fire updates.

#include "gcKernel/script/ref/gcDesiredFireDetector.h"
#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

namespace gcValFireDetectorVariableDetail {
enum EVar : int32_t {
    kRoFlameCount = 0,
    kRoHeatTotal = 1,
    kNumVars = 2,
};
// "Fire Detector Variable"; found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(EVar);
} // namespace gcValFireDetectorVariableDetail

class gcValFireDetectorVariable
    : public gcValControllerVariableBase<gcValFireDetectorVariable, gcValFireDetectorVariableDetail::EVar,
                                         gcValFireDetectorVariableDetail::kRoFlameCount, gcDesiredFireDetector> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireDetectorVariable", .friendlyName = "FireDetector Variable",
        .id = 711};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using EVar = gcValFireDetectorVariableDetail::EVar;
    using enum gcValFireDetectorVariableDetail::EVar;

    explicit gcValFireDetectorVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    float Evaluate() const override;
    // Every variable is read-only.
    void Set(float /*value*/) override {}
    // The detector's text, then ".FireDetector[%s]" with the variable's name.
    void GetText(gcText& out) const override;

    static const cFields& Fields();
};

extern template class cReflected<gcValFireDetectorVariable, gcLValue>;
