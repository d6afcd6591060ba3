#pragma once

// eSimulatedMotor: the base of motors a simulated controller makes from its template's
// motor configurations. Owned by the controller's motor list and rebuilt by every
// controller reset; while its controller is active the physics world keeps it in its motor
// ring (owning none) and applies it every sub-step. A motor that is destroyed leaves the
// ring first. Main thread only.

#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cReflected.h"

class ePhysicsMotorConfig;
class eSimulatedController;

class eSimulatedMotor : public cReflected<eSimulatedMotor, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimulatedMotor", .friendlyName = "SimulatedMotor", .id = 609,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the motor's own (empty) block, the only one read

    explicit eSimulatedMotor(cBase* owner) : cReflected(owner) {}
    ~eSimulatedMotor() override;
    eSimulatedMotor(const eSimulatedMotor&) = delete;
    // The configuration and the active flag. A copy is in no ring: the ring links stay.
    eSimulatedMotor& operator=(const eSimulatedMotor& other);

    // One sub-step of dt seconds; nothing while the motor is inactive.
    virtual bool Apply(float dt) = 0;
    // Binds the motor to config and to the controller whose body it drives.
    virtual void Initialize(const ePhysicsMotorConfig* config, eSimulatedController* controller) = 0;

    // An inactive motor stays in the world's ring but does nothing.
    void Activate(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    // Its name is the motor's name; null before Initialize.
    const ePhysicsMotorConfig* GetConfig() const { return m_pConfig; }

    // The links of the world's motor ring (Ring), written by the world; both null while in
    // no ring.
    bool IsLinked() const { return m_pRingNext != nullptr; }
    eSimulatedMotor* GetRingNext() const { return m_pRingNext; }
    eSimulatedMotor* GetRingPrev() const { return m_pRingPrev; }

protected:
    void SetConfig(const ePhysicsMotorConfig* config) { m_pConfig = config; }

private:
    const ePhysicsMotorConfig* m_pConfig = nullptr;
    eSimulatedMotor* m_pRingPrev = nullptr;
    eSimulatedMotor* m_pRingNext = nullptr;
    bool m_bActive = false;

public:
    using Ring = cRing<eSimulatedMotor, cRingFields<&eSimulatedMotor::m_pRingNext, &eSimulatedMotor::m_pRingPrev>>;
};

extern template class cReflected<eSimulatedMotor, cBase>;
