#pragma once

// eSimpleMotor: spins one body of a simulated controller about an axis of the body,
// either with a torque that accelerates it towards a top spin or by setting its spin
// outright. Made by the controller's reset from an eSimpleMotorConfig and owned by the
// controller; it reaches its body only through the controller. Main thread only.

#include "eRuntime/physics/controller/eSimulatedMotor.h"

class eSimpleMotorConfig;
class eSimulatedState;

class eSimpleMotor : public cReflected<eSimpleMotor, eSimulatedMotor> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimpleMotor", .friendlyName = "SimpleMotor", .id = 610};
    static constexpr unsigned int kVersion = 1; // of its own (empty) block, the only one read

    using cReflected::cReflected;
    eSimpleMotor& operator=(const eSimpleMotor&) = default;

    // Always true. Nothing while inactive, before Initialize or when the configured body
    // index names no sub-object with a body. The torque drives the spin about the axis
    // towards the maximum velocity times dt and damps the spin about other axes; without a
    // positive maximum velocity times dt it has no finite value and nothing is applied.
    bool Apply(float dt) override;
    // The motor becomes active as the config says. A config of another class, or a body
    // index outside the controller's sub-objects, leaves the motor unbound (logged).
    void Initialize(const ePhysicsMotorConfig* config, eSimulatedController* controller) override;

private:
    const eSimpleMotorConfig& GetSimpleConfig() const;

    eSimulatedController* m_pController = nullptr;
    eSimulatedState* m_pSubObject = nullptr; // the driven body's
};

extern template class cReflected<eSimpleMotor, eSimulatedMotor>;
