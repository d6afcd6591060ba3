#pragma once

// ePhysicsController: the base of physics controllers, which decide how the collision
// bodies of one dynamic model move (simulated, keyframed by animation, walked as a
// character). Made by its template (ePhysicsControllerTemplate::CreateAndResetInstance)
// and owned by the model; it keeps the template and the model, owning neither. Controllers
// store no state of their own: they are rebuilt from templates. Main thread only.

#include "cFoundation/object/cReflected.h"

class eDynamicModel;
class ePhysicsControllerTemplate;
class mOCS;
class mVec3;

class ePhysicsController : public cReflected<ePhysicsController, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "ePhysicsController", .friendlyName = "PhysicsController",
        .id = 562, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the controller's own (empty) block, the only one read

    explicit ePhysicsController(cBase* owner) : cReflected(owner) {}
    ePhysicsController(const ePhysicsController&) = delete;
    // The template and the model; the owner stays.
    ePhysicsController& operator=(const ePhysicsController&) = default;

    // The body argument of the operations below indexes the controller's bodies (the
    // sub-object index a body holds); single-body controllers take 0. Callers keep it in range.

    // Takes over the model's bodies, joining the physics world; and hands them back.
    virtual void Activate(eDynamicModel* model) = 0;
    virtual void Deactivate(eDynamicModel* model) = 0;
    // After the physics step, writes the controller's result into the model's frame.
    virtual void PostUpdate(mOCS* modelFrame, eDynamicModel* model) const = 0;
    // How far the collision shape reaches below its reference origin along z (positive
    // for a shape that extends below it).
    virtual float GetColliderHeight() const = 0;
    virtual void GetVelocity(int body, mVec3* linear, mVec3* angular) const = 0;
    // Of the body's material point at a world position.
    virtual void GetVelocity(int body, const mVec3& point, mVec3* velocity) const = 0;
    // Inverse mass and the diagonal of the inverse inertia in body axes; zero when immovable.
    virtual void GetInvMass(int body, float* invMass, mVec3* invInertia) const = 0;
    virtual void GetLocalToWorld(int body, mOCS* frame) const = 0;
    virtual void GetPosition(int body, mVec3* position) const = 0;
    virtual void SetPosition(int body, const mVec3& position) = 0;
    // A change of velocity, without mass scaling.
    virtual void ApplyImpulse(int body, const mVec3& linear, const mVec3& angular) = 0;
    // Gathered for the next step.
    virtual void ApplyForce(int body, const mVec3& force, const mVec3& torque) = 0;
    // A position-correcting velocity; nothing here.
    virtual void ApplyUnembedImpulse(int body, const mVec3& velocity);
    // At a world point.
    virtual void ApplyPositionedImpulse(int body, const mVec3& point, const mVec3& impulse) = 0;
    virtual void ApplyPositionedForce(int body, const mVec3& point, const mVec3& force) = 0;
    // Re-anchors constraints after the controller was moved by hand; nothing here.
    virtual void SnapConstraints();
    // The controller was snapped to a new place; nothing here.
    virtual void OnSnappedTo();
    // 0 here.
    virtual unsigned int GetCollisionMask() const;
    // Of the controller and its bodies; nothing here.
    virtual void SetCollisionMask(unsigned int mask);

    const ePhysicsControllerTemplate* GetTemplate() const { return m_pTemplate; }
    eDynamicModel* GetModel() const { return m_pModel; }

private:
    friend class ePhysicsControllerTemplate; // binds a new controller to its template and model

    const ePhysicsControllerTemplate* m_pTemplate = nullptr;
    eDynamicModel* m_pModel = nullptr;
};

extern template class cReflected<ePhysicsController, cBase>;
