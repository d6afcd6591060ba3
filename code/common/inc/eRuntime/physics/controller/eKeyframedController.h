#pragma once

// eKeyframedController: the default controller of a dynamic model. It moves the model's
// colliders to their animated frames and derives from each move the velocities that
// simulated bodies meet in contacts: an immovable, moving obstacle. A collider that keeps
// still falls asleep; one that moves again first wakes the sleeping simulated bodies it
// touches. It works on the model's own collider array and never joins the physics world's
// update. Owned by its model. Main thread only.

#include "eRuntime/physics/controller/ePhysicsController.h"

#include "cFoundation/system/cTimeValue.h"

template <class T>
class cArray;
class eRigidBodyState;

class eKeyframedController : public cReflected<eKeyframedController, ePhysicsController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eKeyframedController", .friendlyName = "Keyframed Controller",
        .id = 570};
    static constexpr unsigned int kVersion = 1; // of its own (empty) block, the only one read
    // The most sleeping neighbours one move wakes.
    static constexpr int kMaxWokenNeighbours = 4096;

    using cReflected::cReflected;
    eKeyframedController(const eKeyframedController&) = delete;
    // The template, the model, the collider array and the collider index.
    eKeyframedController& operator=(const eKeyframedController&) = default;

    // With full, the cBase part first; then the collider array becomes the model's.
    void Reset(cMemPool* pool, bool full) override;

    void Activate(eDynamicModel* model) override;
    void Deactivate(eDynamicModel* model) override;
    void PostUpdate(mOCS* modelFrame, eDynamicModel* model) const override;
    // How far below the origin of its owner space the collider of the body configuration
    // at the collider index reaches; 0 without that configuration or collider.
    float GetColliderHeight() const override;
    // The body's own velocities.
    void GetVelocity(int body, mVec3* linear, mVec3* angular) const override;
    // Linear velocity + angular velocity (in world axes) × (point − body position).
    void GetVelocity(int body, const mVec3& point, mVec3* velocity) const override;
    // Zero: keyframed bodies are immovable.
    void GetInvMass(int body, float* invMass, mVec3* invInertia) const override;
    // The identity frame and the zero position: the model, not the controller, places bodies.
    void GetLocalToWorld(int body, mOCS* frame) const override;
    void GetPosition(int body, mVec3* position) const override;
    // Nothing: forces do not move keyframed bodies.
    void SetPosition(int body, const mVec3& position) override;
    void ApplyImpulse(int body, const mVec3& linear, const mVec3& angular) override;
    void ApplyForce(int body, const mVec3& force, const mVec3& torque) override;
    void ApplyUnembedImpulse(int body, const mVec3& velocity) override;
    void ApplyPositionedImpulse(int body, const mVec3& point, const mVec3& impulse) override;
    void ApplyPositionedForce(int body, const mVec3& point, const mVec3& force) override;

    // Moves collider body of the model to frame over elapsed. The same frame stops the
    // body and puts it to sleep. A different one gives a body in a world the velocities of
    // the move (linear: the move over the seconds elapsed, 0 for no time; angular: the
    // rotation's axis times its angle in radians per second), wakes the sleeping simulated
    // neighbours of a sleeping body, stores the frame and marks the body awake and moved.
    void SetLocalToWorld(int body, const mOCS& frame, cTimeValue elapsed);
    // The model's colliders; 0 without them.
    int GetNumSubObjects() const;
    // Always 0.
    unsigned int GetFlags(int body) const;

private:
    eRigidBodyState* GetBody(int body) const;
    static void StopBody(eRigidBodyState* body, const mOCS& frame);
    static void SetMoveVelocities(eRigidBodyState* body, const mOCS& frame, cTimeValue elapsed);
    static void WakeSleepingNeighbours(eRigidBodyState* body);

    cArray<eRigidBodyState>* m_pBodies = nullptr; // the model's, set by Reset
    int m_nColliderIndex = 0;
};

extern template class cReflected<eKeyframedController, ePhysicsController>;
