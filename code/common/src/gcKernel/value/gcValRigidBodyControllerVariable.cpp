/*
 * Lets a script read, and in two cases write, the state of an entity's simulated physics
 * controller as a float. Evaluate and Set both start at FindController, which goes from entity to
 * model to current controller and gives null when that path does not end in a simulated one.
 * Evaluate answers the controller-wide variables and the motor itself and passes the rest to
 * EvaluateBody. A read that finds no target gives 0, so 0 can mean either absent or really zero.
 */
#include "gcKernel/value/gcValRigidBodyControllerVariable.h"

#include "gcKernel/script/gcText.h"

#include "cFoundation/object/cEnum.h"
#include "cFoundation/object/cFieldTable.h"

#include "eRuntime/model/eDynamicModel.h"
#include "eRuntime/physics/controller/eSimulatedController.h"

// An explicit instantiation definition may appear only once in a program, so it belongs in a
// source file and not in the header.
template class cReflected<gcValRigidBodyControllerVariable, gcLValue>;

const cEnum* gcValRigidBodyControllerVariableDetail::cGetEnum(gcRigidBodyVariable)
{
    using V = gcValRigidBodyControllerVariable;
    static const cEnumTable s_table("Rigid Body Variable", {
        {"BodyIsActive", V::BodyIsActive},
        {"BodyMass", V::BodyMass},
        {"BodyInFluid", V::BodyInFluid},
        {"ControllerIsActive", V::ControllerIsActive},
        {"ControllerInFluid", V::ControllerInFluid},
        {"ControllerGravityScale", V::ControllerGravityScale},
        {"MotorActive", V::MotorActive},
    });
    return &s_table;
}

const cFields& gcValRigidBodyControllerVariable::Fields()
{
    using V = gcValRigidBodyControllerVariable;
    static const cFieldTable<3> s_fields("General", gcLValue::Properties(), {
        ReferenceField(),
        VariableField(),
        cField<&V::m_SubObjectName>(cPropertyKind_Name, "Sub Object Name", "").Since(2).Shown([](cPropertyDesc& d) {
            d.ApplicableIf<&V::NamesSubObject>();
        }),
    });
    return s_fields;
}

bool gcValRigidBodyControllerVariable::NamesSubObject() const
{
    // The variables tested here concern the whole controller. One that is not tested, MotorActive
    // included, gets the sub object name in its properties and in GetText, so a new
    // controller-wide variable has to be added to this line.
    return m_Variable != ControllerIsActive && m_Variable != ControllerInFluid && m_Variable != ControllerGravityScale;
}

eSimulatedController* gcValRigidBodyControllerVariable::FindController() const
{
    gcEntity* const entity = FindEntity();
    if (entity == nullptr) {
        return nullptr;
    }
    ePhysicsController* const physics = entity->GetModel().GetCurrentPhysicsController();
    // The type test has to come before the static_cast, which does no check of its own.
    const bool simulated = physics != nullptr && physics->IsA(eSimulatedController::Type());
    return simulated ? static_cast<eSimulatedController*>(physics) : nullptr;
}

float gcValRigidBodyControllerVariable::EvaluateBody(const eSimulatedController& controller) const
{
    const int body = controller.GetSubObjectIndex(m_SubObjectName);
    if (body < 0) {
        return 0.0f;
    }
    const eRigidBodyState* const state = controller.GetState(body)->GetBody();
    switch (m_Variable) {
    case BodyIsActive:
        return state != nullptr ? Truth((state->GetFlags() & eRigidBodyState::kAsleep) == 0) : 0.0f;
    case BodyInFluid:
        return state != nullptr ? Truth((state->GetFlags() & eRigidBodyState::kInFluid) != 0) : 0.0f;
    case BodyMass: {
        float invMass = 0.0f;
        mVec3 invInertia;
        controller.GetInvMass(body, &invMass, &invInertia);
        // The controller hands out the inverse mass, so 0.25 gives a mass of 4. An inverse mass of
        // 0, the usual mark of an immovable body, reads as 0 and skips the division.
        return invMass != 0.0f ? 1.0f / invMass : 0.0f;
    }
    case BodyLinearSpeed:
    case BodyAngularSpeed: {
        mVec3 linear;
        mVec3 angular;
        controller.GetVelocity(body, &linear, &angular);
        // Only the magnitude is reported: a linear velocity of (3, 0, 4) reads as 5.
        return m_Variable == BodyLinearSpeed ? linear.Length() : angular.Length();
    }
    default:
        return 0.0f;
    }
}

float gcValRigidBodyControllerVariable::Evaluate() const
{
    const eSimulatedController* const controller = FindController();
    if (controller == nullptr) {
        return 0.0f;
    }
    switch (m_Variable) {
    case ControllerIsActive:
        return Truth(!controller->GetSleepState());
    case ControllerInFluid:
        return Truth(controller->IsInFluid());
    case ControllerGravityScale:
        return controller->GetGravityScale();
    case MotorActive: {
        const eSimulatedMotor* const motor = controller->GetMotor(controller->GetMotorIndex(m_SubObjectName));
        return motor != nullptr ? Truth(motor->IsActive()) : 0.0f;
    }
    default:
        return EvaluateBody(*controller);
    }
}

void gcValRigidBodyControllerVariable::Set(float value)
{
    eSimulatedController* const controller = FindController();
    if (controller == nullptr) {
        return;
    }
    if (m_Variable == ControllerGravityScale) {
        controller->SetGravityScale(value);
    } else if (m_Variable == MotorActive) {
        eSimulatedMotor* const motor = controller->GetMotor(controller->GetMotorIndex(m_SubObjectName));
        if (motor != nullptr) {
            // Any value above 0 switches the motor on, 0.5 included; 0 and negative values switch
            // it off.
            motor->Activate(value > 0.0f);
        }
    }
}

void gcValRigidBodyControllerVariable::GetText(gcText& out) const
{
    m_Reference.GetText(out);
    const char* const name = GetVariableName();
    if (NamesSubObject()) {
        out.AppendF(".RigidBodyController.%s( %s )", name, m_SubObjectName.Get());
    } else {
        out.AppendF(".RigidBodyController.%s", name);
    }
}
