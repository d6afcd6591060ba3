#pragma once

// gcValBipedControllerVariable: one quantity of an entity's biped primary controller: its
// falling, sliding and ground state, its shape, its time off the ground, its previous
// vertical velocity, its wall walking and its vertical movement scale. Only wall walking and
// the vertical movement scale are assigned; without a biped controller it reads 0 and
// assigns nothing. Main thread.

#include "gcKernel/script/ref/gcDesiredEntity.h"
#include "gcKernel/value/gcLValue.h"

#include <cstdint>

class gcBipedController;

class gcValBipedControllerVariable : public gcScriptClass<gcValBipedControllerVariable, gcLValue> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValBipedControllerVariable", .friendlyName = "Entity Biped Controller Variable", .id = 216};
    static constexpr unsigned int kVersion = 1;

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

    explicit gcValBipedControllerVariable(cBase* owner) : gcScriptClass(owner) {}

    float Evaluate() const override;
    // WallWalkEnabled takes any number but 0 (NaN too) as on; DesiredMoveScaleV takes x.
    void Set(float value) override;
    // The entity's text, then ".BipedController[%s]" ("???" for an unlisted number).
    void GetText(gcText& out) const override;

    gcDesiredEntity& GetEntity() { return m_Entity; }
    gcBipedVariable GetVariable() const { return m_Var; }
    void SetVariable(gcBipedVariable var) { m_Var = var; }

    static const gcFields& Fields();

private:
    gcBipedController* FindController() const;

    gcDesiredEntity m_Entity {this}; // "Entity": the initiator
    gcBipedVariable m_Var = IsFalling; // "Variable"
};

const cEnum* cGetEnum(gcValBipedControllerVariable::gcBipedVariable);

extern template class cReflected<gcValBipedControllerVariable, gcLValue>;
