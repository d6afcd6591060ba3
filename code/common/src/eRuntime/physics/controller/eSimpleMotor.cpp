/*
 * Turns one body of a simulated controller about a fixed axis. Initialize binds the motor to its
 * configuration and to the body the configuration indexes; Apply then either sets the spin
 * outright or adds a torque that fades as the top spin is reached. A motor that is inactive or has
 * no valid body does nothing.
 */
#include "eRuntime/physics/controller/eSimpleMotor.h"

#include "eRuntime/physics/controller/eSimpleMotorConfig.h"
#include "eRuntime/physics/controller/eSimulatedController.h"

#include "cFoundation/system/cLog.h"

template class cReflected<eSimpleMotor, eSimulatedMotor>;

void eSimpleMotor::Initialize(const ePhysicsMotorConfig* config, eSimulatedController* controller)
{
    // Cleared first, so that a failed call leaves no configuration or body from an earlier one.
    SetConfig(nullptr);
    m_pController = controller;
    m_pSubObject = nullptr;
    if (config == nullptr || controller == nullptr || !config->IsA(eSimpleMotorConfig::Type())) {
        cLogError_("eSimpleMotor: no simple-motor configuration to drive a body with.");
        return;
    }
    SetConfig(config);
    const eSimpleMotorConfig& simple = GetSimpleConfig();
    Activate(simple.IsInitiallyActive());
    const int body = simple.GetBodyIndex();
    // The controller's Reset sizes its sub-objects before it makes motors, so the count is already
    // final here. A bad index leaves the motor without a body, and Apply then passes it over.
    if (body < 0 || body >= controller->GetNumSubObjects()) {
        cLogWarn_("eSimpleMotor: body index %d names none of the %d bodies of its controller.", body,
            controller->GetNumSubObjects());
        return;
    }
    m_pSubObject = controller->GetState(body);
}

// Needs a configuration that Initialize accepted; it checked the class this cast relies on.
const eSimpleMotorConfig& eSimpleMotor::GetSimpleConfig() const
{
    return static_cast<const eSimpleMotorConfig&>(*GetConfig());
}

bool eSimpleMotor::Apply(float dt)
{
    if (!IsActive() || m_pSubObject == nullptr || !m_pSubObject->IsValid()) {
        return true;
    }
    const eSimpleMotorConfig& config = GetSimpleConfig();
    const int body = config.GetBodyIndex();
    const mVec3& axis = config.GetAxis();
    const float topSpin = config.GetMaxVelocity() * dt;
    mVec3 linear;
    mVec3 spin; // body axes
    m_pController->GetVelocity(body, &linear, &spin);
    if (config.HasNoAcceleration()) {
        mVec3 change;
        // The change is the wanted spin minus the present one, so adding it leaves exactly topSpin
        // about the axis and no spin about others.
        change.AddScaled(axis, topSpin, spin, -1.0f);
        m_pController->ApplyImpulse(body, mVec3(0.0f), change);
        return true;
    }
    // Guards the division by topSpin below; written this way it turns away NaN as well as zero and
    // negative values.
    if (!(topSpin > 0.0f)) {
        return true;
    }
    // Full torque from rest, none at the top spin about the axis; spin about other axes is damped.
    const float acceleration = config.GetAcceleration();
    mVec3 damped;
    // Spin along a unit axis counts twice here and spin across it once, which is why the divisor
    // below is 2 * topSpin. With topSpin 6, acceleration 10 and a spin of 3 about the axis, damped
    // is 6 and the torque 10 - 6 * 10 / 12 = 5; at a spin of 6 it is 0.
    damped.AddScaled(axis, axis.Dot(spin), spin, 1.0f);
    mVec3 torque;
    torque.AddScaled(axis, acceleration, damped, -acceleration / (2.0f * topSpin));
    m_pController->ApplyTorque(body, torque);
    return true;
}
