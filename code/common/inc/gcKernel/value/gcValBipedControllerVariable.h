#pragma once

// gcValBipedControllerVariable: one quantity of an entity's biped primary controller: its
// falling, sliding and ground state, its shape, its time off the ground, its previous
// vertical velocity, its wall walking and its vertical movement scale. Only wall walking and
// the vertical movement scale are assigned; without a biped controller it reads 0 and
// assigns nothing. Main thread.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include <cstdint>

class gcBipedController;

namespace gcValBipedControllerVariableDetail {
enum gcBipedVariable : int32_t {
    UnusedDesiredH = 0,
    UnusedStrafeH = 3,
    UnusedMoveScale = 4,
    UnusedHeadingK = 5,
    IsFalling = 6,
    BipedShape = 7,
    TimeSinceLastOnGround = 8,
    PrevVerticalVelocity = 9,
    IsSliding = 10,
    IsOnGround = 11,
    WallWalkEnabled = 12,
    DesiredMoveScaleV = 13,
};
// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcBipedVariable);
} // namespace gcValBipedControllerVariableDetail

class gcValBipedControllerVariable
    : public gcValControllerVariableBase<gcValBipedControllerVariable,
                                         gcValBipedControllerVariableDetail::gcBipedVariable,
                                         gcValBipedControllerVariableDetail::IsFalling> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValBipedControllerVariable", .friendlyName = "Entity Biped Controller Variable", .id = 216};

    using gcBipedVariable = gcValBipedControllerVariableDetail::gcBipedVariable;
    using enum gcValBipedControllerVariableDetail::gcBipedVariable;

    static constexpr unsigned int kVersion = 1;

    explicit gcValBipedControllerVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    float Evaluate() const override;
    // WallWalkEnabled takes any number but 0 (NaN too) as on; DesiredMoveScaleV takes x.
    void Set(float value) override;
    // The entity's text, then ".BipedController[%s]" ("???" for an unlisted number).
    void GetText(gcText& out) const override;

    static const cFields& Fields();

private:
    gcBipedController* FindController() const;
};

extern template class cReflected<gcValBipedControllerVariable, gcLValue>;
