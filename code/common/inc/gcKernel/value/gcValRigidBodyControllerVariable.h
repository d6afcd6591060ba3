#pragma once

// gcValRigidBodyControllerVariable: one quantity of the simulated physics controller of an
// entity's model: a body's activity, mass and fluid state (the body named by the sub-object
// name), the controller's activity, fluid state and gravity scale, a named motor's activity.
// Only the gravity scale and a motor's activity are assigned. Without the controller, body
// or motor it reads 0 and assigns nothing. Main thread.

#include "gcKernel/value/gcValControllerVariableBase.h"

#include "cFoundation/text/cName.h"

#include <cstdint>

class eSimulatedController;

namespace gcValRigidBodyControllerVariableDetail {
enum gcRigidBodyVariable : int32_t {
    BodyIsActive = 0,
    BodyMass = 1,
    BodyInFluid = 2,
    ControllerIsActive = 3,
    ControllerInFluid = 4,
    ControllerGravityScale = 5,
    MotorActive = 6,
    // Read by number only, not listed for the editor.
    BodyLinearSpeed = 7,
    BodyAngularSpeed = 8,
};
// Found by argument-dependent lookup, as the field tables ask for it.
const cEnum* cGetEnum(gcRigidBodyVariable);
} // namespace gcValRigidBodyControllerVariableDetail

class gcValRigidBodyControllerVariable
    : public gcValControllerVariableBase<gcValRigidBodyControllerVariable,
                                         gcValRigidBodyControllerVariableDetail::gcRigidBodyVariable,
                                         gcValRigidBodyControllerVariableDetail::ControllerIsActive> {
public:
    static constexpr cTypeInfo kTypeInfo {
        .name = "gcValRigidBodyControllerVariable", .friendlyName = "Entity Rigid Body Controller Variable", .id = 417};

    using gcRigidBodyVariable = gcValRigidBodyControllerVariableDetail::gcRigidBodyVariable;
    using enum gcValRigidBodyControllerVariableDetail::gcRigidBodyVariable;

    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // without the sub-object name

    explicit gcValRigidBodyControllerVariable(cBase* owner) : gcValControllerVariableBase(owner) {}

    // BodyMass of a body the physics does not move (inverse mass 0) reads 0.
    float Evaluate() const override;
    // The gravity scale (kept within 0..10 by the controller) and a motor's activity (x > 0).
    void Set(float value) override;
    // The entity's text, then ".RigidBodyController.%s( %s )" with the variable's and the
    // sub-object's names; for the controller's own variables ".RigidBodyController.%s".
    void GetText(gcText& out) const override;

    const cName& GetSubObjectName() const { return m_SubObjectName; }
    void SetSubObjectName(const cName& name) { m_SubObjectName = name; }

    static const cFields& Fields();

private:
    // Whether the variable names a body or motor, so that the sub-object name counts.
    bool NamesSubObject() const;
    eSimulatedController* FindController() const;
    float EvaluateBody(const eSimulatedController& controller) const;

    cName m_SubObjectName; // "Sub Object Name": a body or a motor; since version 2
};

extern template class cReflected<gcValRigidBodyControllerVariable, gcLValue>;
