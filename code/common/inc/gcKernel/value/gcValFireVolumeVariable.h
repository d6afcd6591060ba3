#pragma once

// gcValFireVolumeVariable: the size of a fire volume as scripts read and set it: the radius
// (a sphere's own, half the diagonal of a box) and the box's width, length and height, in
// metres, taken as given. A reference that finds no volume reads 0 and takes nothing. Main
// thread, between fire updates.

#include "gcKernel/script/ref/gcDesiredFireVolume.h"
#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

namespace gcValFireVolumeVariableDetail {
enum EVar : int32_t {
    kRadius = 0,
    kWidth = 1,
    kLength = 2,
    kHeight = 3,
    kNumVars = 4,
};
// "Fire Volume Variable"; found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(EVar);
} // namespace gcValFireVolumeVariableDetail

class gcValFireVolumeVariable
    : public gcValControllerVariableBase<gcValFireVolumeVariable, gcValFireVolumeVariableDetail::EVar,
                                         gcValFireVolumeVariableDetail::kRadius, gcDesiredFireVolume> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireVolumeVariable", .friendlyName = "FireVolume Variable",
        .id = 717};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using EVar = gcValFireVolumeVariableDetail::EVar;
    using enum gcValFireVolumeVariableDetail::EVar;

    explicit gcValFireVolumeVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    float Evaluate() const override;
    // Radius sets the sphere's radius (a box reads on as its diagonal); the box's sides
    // take the value as given.
    void Set(float value) override;
    // The volume's text, then ".FireVolume[%s]" with the variable's name.
    void GetText(gcText& out) const override;

    static const cFields& Fields();
};

extern template class cReflected<gcValFireVolumeVariable, gcLValue>;
