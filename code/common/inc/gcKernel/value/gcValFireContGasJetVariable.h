#pragma once

// gcValFireContGasJetVariable: the switches of an entity's gas jet (gcFireContGasJet) as
// scripts read and set them: its pilot light, whether it burns and whether its gas flows.
// Only exactly 1 switches one on. An entity without a gas jet (none, or a container of another
// kind) reads 0 and takes nothing. Main thread, between fire updates.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

class gcFireContGasJet;

namespace gcValFireContGasJetVariableDetail {
enum EVar : int32_t {
    kHasPilotLight = 0,
    kIsBurning = 1,
    kIsGasOn = 2,
    kNumVars = 3,
};
// "Fire Cont Variable"; found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(EVar);
} // namespace gcValFireContGasJetVariableDetail

class gcValFireContGasJetVariable
    : public gcValControllerVariableBase<gcValFireContGasJetVariable, gcValFireContGasJetVariableDetail::EVar,
                                         gcValFireContGasJetVariableDetail::kHasPilotLight> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValFireContGasJetVariable",
        .friendlyName = "FireController Gas Jet Variable", .id = 636};
    static constexpr unsigned int kVersion = 1; // written, and the only one read

    using EVar = gcValFireContGasJetVariableDetail::EVar;
    using enum gcValFireContGasJetVariableDetail::EVar;

    explicit gcValFireContGasJetVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    float Evaluate() const override;
    // The switch named goes on for exactly 1.0, off for anything else.
    void Set(float value) override;
    // The entity's text, then ".FireContGasJet[%s]" with the variable's name.
    void GetText(gcText& out) const override;

    static const cFields& Fields();

private:
    // The entity's gas jet; null without the entity or a container of this kind.
    gcFireContGasJet* FindJet() const;
};

extern template class cReflected<gcValFireContGasJetVariable, gcLValue>;
