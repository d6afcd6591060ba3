#pragma once

// eSimulatedState: the per-body record a simulated controller keeps beside each of its
// bodies: the force and torque gathered for the next step, the body and its mass and
// damping record, and how many sub-steps in a row the body kept still. The controller owns
// the record; the record owns neither the body nor the properties. Main thread only.

#include "mAlgebra/mVec3.h"

class eRigidBodyState;
class eSimulatedControllerConfig;

class eSimulatedState {
public:
    // Consecutive still sub-steps after which a body may sleep.
    static constexpr int kStillStepsForSleep = 4;
    // A body is still while its velocities are shorter than these (m/s, rad/s).
    static constexpr float kStillLinearSpeed = 0.05f;
    static constexpr float kStillAngularSpeed = 0.02f;

    // Zero force and torque, no body, no properties, not still.
    eSimulatedState() = default;

    // Both a body and its properties.
    bool IsValid() const { return m_pBody != nullptr && m_pProperties != nullptr; }
    bool IsReadyForSleep() const { return m_nStillCount >= kStillStepsForSleep; }

    const mVec3& GetForce() const { return m_force; }
    void SetForce(const mVec3& force) { m_force = force; }
    // In the body's axes.
    const mVec3& GetTorque() const { return m_torque; }
    void SetTorque(const mVec3& torque) { m_torque = torque; }
    eRigidBodyState* GetBody() const { return m_pBody; }
    void SetBody(eRigidBodyState* body) { m_pBody = body; }
    const eSimulatedControllerConfig* GetProperties() const { return m_pProperties; }
    void SetProperties(const eSimulatedControllerConfig* properties) { m_pProperties = properties; }
    int GetStillCount() const { return m_nStillCount; }
    void SetStillCount(int count) { m_nStillCount = count; }

    // After the body's position step: counts the sub-steps in a row it kept still.
    void UpdateSleeping();
    // Stops the body and puts it to sleep; its pairs and its controller follow to the
    // sleeping rings.
    void Sleep();
    // Wakes the body, and through every pair that touches, each sleeping simulated body it
    // touches; inside a sub-step, its pairs are collided into the running solver. The wake
    // spreads through a list linked through the states, never by recursion, so a long
    // stack wakes in constant stack depth.
    void WakeUp();

    // The link of the island the world is gathering (ePhysics::CheckForSleeping): a state
    // is in at most one island list or pending stack at a time.
    eSimulatedState* GetNextInIsland() const { return m_pNextInIsland; }
    void SetNextInIsland(eSimulatedState* next) { m_pNextInIsland = next; }

private:
    // The body's own part of waking: awake, its pairs and controller in the awake rings.
    void WakeBody();
    // Collides the body's pairs into the running sub-step and wakes the sleeping simulated
    // bodies they touch.
    void WakeTouching();

    mVec3 m_force = mVec3(0.0f, 0.0f, 0.0f);
    mVec3 m_torque = mVec3(0.0f, 0.0f, 0.0f);
    eRigidBodyState* m_pBody = nullptr;
    const eSimulatedControllerConfig* m_pProperties = nullptr;
    int m_nStillCount = 0;
    eSimulatedState* m_pNextInIsland = nullptr;
    eSimulatedState* m_pNextToWake = nullptr; // woken, its pairs still to be visited
    bool m_bWakePending = false;
};
