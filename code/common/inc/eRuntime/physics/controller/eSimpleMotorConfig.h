#pragma once

// eSimpleMotorConfig: the configuration of a motor that spins one body of a simulated
// controller about an axis, accelerating it towards a maximum speed or setting its spin
// outright. Owned by its controller template; loaded on the loader thread, read on the
// main thread.

#include "eRuntime/physics/controller/ePhysicsMotorConfig.h"

#include "mAlgebra/mVec3.h"

class alignas(16) eSimpleMotorConfig : public cReflected<eSimpleMotorConfig, ePhysicsMotorConfig> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimpleMotorConfig", .friendlyName = "SimpleMotorConfig", .id = 611};
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kOldestVersion = 1; // without the two booleans, which keep their defaults

    using cReflected::cReflected;
    eSimpleMotorConfig& operator=(const eSimpleMotorConfig&) = default;

    // "General", after the base's. Versions 1 to 3 are read.
    static const cFields& Fields();

    // eSimpleMotor.
    const cType* GetInstanceType() const override;

    const mVec3& GetAxis() const { return m_axis; }
    void SetAxis(const mVec3& axis) { m_axis = axis; }
    float GetMaxVelocity() const { return m_fMaxVelocity; }
    void SetMaxVelocity(float velocity) { m_fMaxVelocity = velocity; }
    float GetAcceleration() const { return m_fAcceleration; }
    void SetAcceleration(float acceleration) { m_fAcceleration = acceleration; }
    int GetBodyIndex() const { return m_nBodyIndex; }
    void SetBodyIndex(int index) { m_nBodyIndex = index; }
    bool IsInitiallyActive() const { return m_bInitiallyActive; }
    void SetInitiallyActive(bool on) { m_bInitiallyActive = on; }
    bool HasNoAcceleration() const { return m_bNoAcceleration; }
    void SetNoAcceleration(bool on) { m_bNoAcceleration = on; }
    bool HasAcceleration() const { return !m_bNoAcceleration; }

private:
    int m_nBodyIndex = 0; // the controller's sub-object driven
    mVec3 m_axis = mVec3(0.0f, 0.0f, 1.0f); // body axes
    float m_fMaxVelocity = 45.0f; // the spin the motor drives towards is this times the sub-step
    float m_fAcceleration = 0.1f; // torque along the axis from rest
    bool m_bInitiallyActive = true; // stored since version 2
    bool m_bNoAcceleration = false; // sets the spin instead of applying a torque; stored since version 3
};

extern template class cReflected<eSimpleMotorConfig, ePhysicsMotorConfig>;
