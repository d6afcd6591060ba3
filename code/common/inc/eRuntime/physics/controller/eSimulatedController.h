#pragma once

// eSimulatedController: the base of controllers whose bodies the physics world moves by
// integrating forces: gravity, buoyancy and drag in fluids, and the forces, torques and
// impulses of callers, its motors and constraints. One sub-object per body configuration
// of its template pairs the model's body with its forces and configuration. Made by its
// template and owned by its model; it owns its sub-object records, constraints and motors,
// not the bodies. Main thread only.

#include "eRuntime/physics/controller/ePhysicsController.h"
#include "eRuntime/physics/eSimulatedContact.h"
#include "eRuntime/physics/controller/eSimulatedConstraint.h"
#include "eRuntime/physics/controller/eSimulatedMotor.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "eRuntime/physics/eSimulatedState.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/container/cRing.h"
#include "cFoundation/text/cName.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eFluidVolume;
class eShape;
class eSimulatedControllerTemplate;
class mBox;
class mOCS;
class mPlane;

class alignas(16) eSimulatedController : public cReflected<eSimulatedController, ePhysicsController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSimulatedController", .friendlyName = "Simulated Controller",
        .id = 563, .isAbstract = true};
    static constexpr float kMaxGravityScale = 10.0f;
    // Radians per second per sub-step of a frame that no body spins faster than.
    static constexpr float kMaxSpinPerTick = 7.5f;
    // Contacts recorded in one frame.
    static constexpr int kMaxContacts = 4;

    using cReflected::cReflected;
    ~eSimulatedController() override;
    eSimulatedController(const eSimulatedController&) = delete;
    // Every member but the world's ring links, which stay.
    eSimulatedController& operator=(const eSimulatedController&) = default;

    // The collision mask from the template, one sub-object per body configuration with
    // the model's body of that collider, and a new constraint and motor for each of the
    // template's constraint and motor configurations (none of the three without a model;
    // a list slot without a configuration stays empty). The motors of an active controller
    // take the place of the old ones in the world's ring. Velocities, frames, contacts and
    // the sleep state stay.
    void Reset(cMemPool* pool, bool full) override;
    // Joins and leaves the physics world's update list and, with every motor, its motor
    // ring; leaving forgets the contacts.
    void Activate(eDynamicModel* model) override;
    void Deactivate(eDynamicModel* model) override;

    // The box that holds the controller's bodies, and its centre.
    virtual void GetCullAABB(mBox* box, mVec3* centre) const = 0;

    // How far the lowest body shape reaches below its origin; 0 without sub-objects.
    float GetColliderHeight() const override;
    void GetVelocity(int body, mVec3* linear, mVec3* angular) const override;
    void GetVelocity(int body, const mVec3& point, mVec3* velocity) const override;
    void GetInvMass(int body, float* invMass, mVec3* invInertia) const override;
    void GetLocalToWorld(int body, mOCS* frame) const override;
    void GetPosition(int body, mVec3* position) const override;
    void SetPosition(int body, const mVec3& position) override;
    // The force and impulse family; each wakes the body it changes.
    void ApplyImpulse(int body, const mVec3& linear, const mVec3& angular) override;
    void ApplyForce(int body, const mVec3& force, const mVec3& torque) override;
    // A torque in body axes.
    void ApplyTorque(int body, const mVec3& torque);
    void ApplyUnembedImpulse(int body, const mVec3& velocity) override;
    void ApplyPositionedImpulse(int body, const mVec3& point, const mVec3& impulse) override;
    void ApplyPositionedForce(int body, const mVec3& point, const mVec3& force) override;
    // What ApplyImpulse and ApplyUnembedImpulse do to a sub-object that has a body and
    // properties. Inline: the contact solver calls them itself for every change of every
    // record on bodies whose controller keeps both operations as defined here
    // (eRigidBodyController::DirectImpulseState).
    static void AddImpulse(eSimulatedState& state, const mVec3& linear, const mVec3& angular)
    {
        // Compare, do not measure: this runs for every change of every record. The six
        // components are compared with 0 at once, each as == would (a NaN is not 0).
        const __m128 zero = _mm_setzero_ps();
        const __m128 nonZero = _mm_or_ps(_mm_cmpneq_ps(linear.Lanes(), zero), _mm_cmpneq_ps(angular.Lanes(), zero));
        if ((_mm_movemask_ps(nonZero) & kXyzLanes) == 0) {
            return;
        }
        eRigidBodyState* const rigid = state.GetBody();
        mVec3 sum;
        sum.Add(rigid->GetLinearVelocity(), linear);
        rigid->SetLinearVelocity(sum);
        sum.Add(rigid->GetAngularVelocity(), angular);
        rigid->SetAngularVelocity(sum);
        WakeIfAsleep(state);
    }
    static void AddUnembedImpulse(eSimulatedState& state, const mVec3& velocity)
    {
        if (velocity.Length() == 0.0f) {
            return;
        }
        eRigidBodyState* const rigid = state.GetBody();
        mVec3 sum;
        sum.Add(rigid->GetUnembedVelocity(), velocity);
        rigid->SetUnembedVelocity(sum);
        WakeIfAsleep(state);
    }
    // Apply(dt) of every constraint, in list order.
    void ApplyConstraints(float dt);
    // Every constraint holds its body where the body now is.
    void SnapConstraints() override;
    int GetNumConstraints() const { return m_constraints.GetSize(); }
    // Null for an empty slot; no bounds check.
    eSimulatedConstraint* GetConstraint(int index) { return m_constraints[index]; }
    const eSimulatedConstraint* GetConstraint(int index) const { return m_constraints[index]; }
    int GetNumMotors() const { return m_motors.GetSize(); }
    // Null outside the list and for an empty slot.
    eSimulatedMotor* GetMotor(int index);
    const eSimulatedMotor* GetMotor(int index) const;
    // The first motor whose configuration carries the name; -1 for none.
    int GetMotorIndex(const cName& name) const;

    unsigned int GetCollisionMask() const override { return m_collisionMask; }
    // Also the mask of every body, whose pairs follow it.
    void SetCollisionMask(unsigned int mask) override;

    // The sub-step of the physics world, in this order for each awake controller: forces
    // gathered (gravity the world's magnitude), velocities integrated, then after the
    // contact solver the gathered forces cleared and the frames integrated.
    virtual void AddExternalForces(float dt, float gravity);
    virtual void IntegrateVelocity(float dt);
    virtual void ClearExternalForces();
    virtual void IntegrateLocalToWorld(float dt);
    // Buoyancy and drag of one body in one fluid; true when the body lies in the fluid.
    bool AddFluidForces(const mOCS& fluidFrame, const eFluidVolume* fluid, const mOCS& bodyFrame, const mVec3& gravity,
                        const eShape* shape, const eSimulatedControllerTemplate* tmpl, const eSimulatedControllerConfig* config,
                        int body);

    // Puts every body to sleep or wakes it.
    void ForceSleepState(bool asleep);
    // True when every body sleeps (also with no bodies).
    virtual bool IsSleeping() const;
    bool IsInFluid() const;

    // The simulated controller that drives body, and its record of body (the sub-object at
    // the body's index); null when the body's controller is not a simulated one or keeps no
    // record of that body.
    static eSimulatedController* ControllerOf(const eRigidBodyState* body);
    static eSimulatedState* StateOf(const eRigidBodyState* body);

    int GetNumSubObjects() const { return m_subObjects.GetSize(); }
    eSimulatedState* GetState(int index) { return &m_subObjects[index]; }
    const eSimulatedState* GetState(int index) const { return &m_subObjects[index]; }
    // The first sub-object whose configuration names the collider; -1 for none.
    int GetSubObjectIndex(const cName& collider) const;

    // Clamped to 0 to kMaxGravityScale.
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_fGravityScale; }
    void SetGravityDirection(const mVec3& direction) { m_gravityDirection = direction; }
    void GetGravityDirection(mVec3* direction) const { *direction = m_gravityDirection; }
    void DisableGravity(bool disabled) { m_bGravityDisabled = disabled; }
    bool IsGravityDisabled() const { return m_bGravityDisabled; }
    void DisableCollision(bool disabled) { m_bCollisionDisabled = disabled; }
    bool IsCollisionDisabled() const { return m_bCollisionDisabled; }

    // Which of the world's rings holds the controller; written by the world.
    bool GetSleepState() const { return m_bSleepState; }
    void SetSleepState(bool sleeping) { m_bSleepState = sleeping; }
    // A contact of one of the bodies this frame, as its pair reported it: dropped when
    // kMaxContacts are held or one with the same other object and surface is.
    void AddContact(const mVec3& position, const mVec3& normal, cBase* other, cHandleT<eSurface> surface,
                    int otherIndex, float speed, float factor);
    int GetNumContacts() const { return m_nContacts; }
    // index below GetNumContacts().
    const eSimulatedContact* GetContact(int index) const { return &m_contacts[index]; }
    void RemoveContacts() { m_nContacts = 0; }

    // The links of the world's controller rings (Ring); both null while in no ring.
    eSimulatedController* GetRingNext() const { return m_ring.next; }
    eSimulatedController* GetRingPrev() const { return m_ring.prev; }

protected:
    const eSimulatedControllerTemplate* GetSimulatedTemplate() const;

private:
    // The sub-object when it has both a body and a configuration, else null.
    eSimulatedState* Moving(int body);
    const eSimulatedState* Moving(int body) const;
    // A sub-object the step moves: valid, in a world and awake.
    static bool IsSteppable(const eSimulatedState& state);
    // Brings the body's model frame up to date; false when the model is in no room, and
    // then the body stops.
    static bool IsPlacedInRoom(eSimulatedState& state);
    // One body's position and orientation step (spin clamped to maxSpin), its box refiled.
    static void IntegrateFrame(eSimulatedState& state, float dt, float maxSpin);
    static constexpr int kXyzLanes = 0x7; // the movemask bits of x, y and z
    // Forces and impulses wake a sleeping body through its record's wake.
    static void WakeIfAsleep(eSimulatedState& state)
    {
        if ((state.GetBody()->GetFlags() & eRigidBodyState::kAsleep) != 0) {
            state.WakeUp();
        }
    }
    // Adds a force and a world-axes torque to the sub-object and wakes its body.
    void AddForce(eSimulatedState& state, const mVec3& force, const mVec3& torque);
    bool FindFluid(eSimulatedState& state, const mVec3& gravity, int body);
    // Joins every motor to the world's motor ring, or takes it out.
    void LinkMotors();
    void UnlinkMotors();

    bool m_bGravityDisabled = false;
    bool m_bCollisionDisabled = false; // kept for callers; no physics reads it
    bool m_bSleepState = false;
    mVec3 m_gravityDirection = mVec3(0.0f, 0.0f, -1.0f);
    float m_fGravityScale = 1.0f; // 0 to kMaxGravityScale
    uint32_t m_collisionMask = 0;
    cArray<eSimulatedState> m_subObjects;
    eSimulatedContact m_contacts[kMaxContacts];
    cBaseArrayT<eSimulatedConstraint> m_constraints {this};
    cBaseArrayT<eSimulatedMotor> m_motors {this};
    int m_nContacts = 0; // contacts recorded this frame
    cRingLinks<eSimulatedController> m_ring;

public:
    using Ring = cRing<eSimulatedController, cRingLinksField<&eSimulatedController::m_ring>>;
};

extern template class cReflected<eSimulatedController, ePhysicsController>;
