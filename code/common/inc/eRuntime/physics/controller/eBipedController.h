#pragma once

// eBipedController: moves a walking character. It is not solved: each physics update it
// sweeps the current body's shape towards the desired velocity through the world, slides
// along what it hits (walkable slopes hold like floor, steeper ones block like walls),
// falls under gravity, rides the geometry it stands on, is pushed out of dynamic geometry
// it ended up in and pushes the simulated bodies it touches through the world's external
// contacts. Owned by its model; it points at, never owns, the model's bodies and the
// template's configurations. The physics world updates it while it is active. Main thread only.

#include "eRuntime/physics/controller/ePhysicsController.h"
#include "eRuntime/physics/eSimulatedContact.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cRing.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cTimeValue;
class eBipedControllerConfig;
class eBipedControllerTemplate;
class eCollisionCullBins;
class eContactCollector;
class eGeom;
class mBox;
class eRigidBodyState;
class eShape;
class eSurface;

class alignas(16) eBipedController : public cReflected<eBipedController, ePhysicsController> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBipedController", .friendlyName = "BipedController", .id = 568};
    static constexpr unsigned int kVersion = 1; // of its own (empty) block, the only one read
    static constexpr float kMinSweep = 0.001f; // shorter sweeps are skipped
    static constexpr float kMinMoveSquared = 1.0000001e-6f; // a smaller squared move leaves the state alone
    static constexpr float kOnGroundGap = 0.001f;
    static constexpr float kFallingGap = 0.002f;
    static constexpr float kSlidingElevation = 5.0f; // degrees; a steeper contact within this of a wall does not slide

    // One body: the model's collider state and the template's configuration that named it.
    struct eBody {
        eRigidBodyState* state = nullptr;
        const eBipedControllerConfig* config = nullptr;
    };

    using cReflected::cReflected;
    ~eBipedController() override;
    eBipedController(const eBipedController&) = delete;
    // Every member but the world's ring links, which stay.
    eBipedController& operator=(const eBipedController&) = default;

    // With full, the cBase part first; then the mask, the bodies (each the model's collider
    // named by a body configuration) and the max slope from the template.
    void Reset(cMemPool* pool, bool full) override;

    // The current body joins the model and the world's biped ring; and leaves them.
    void Activate(eDynamicModel* model) override;
    void Deactivate(eDynamicModel* model) override;
    // The model's frame from the current body's.
    void PostUpdate(mOCS* modelFrame, eDynamicModel* model) const override;
    // How far the current body's shape reaches below its own frame's origin.
    float GetColliderHeight() const override;
    // Every per-body operation works on the current body; the index is ignored.
    void GetVelocity(int body, mVec3* linear, mVec3* angular) const override;
    void GetVelocity(int body, const mVec3& point, mVec3* velocity) const override;
    // 1/mass, no inverse inertia; zero without a body.
    void GetInvMass(int body, float* invMass, mVec3* invInertia) const override;
    void GetLocalToWorld(int body, mOCS* frame) const override;
    void GetPosition(int body, mVec3* position) const override;
    void SetPosition(int body, const mVec3& position) override;
    // Added to the velocity as it is: the mass is not divided out, the angular part ignored.
    void ApplyImpulse(int body, const mVec3& linear, const mVec3& angular) override;
    // Nothing: a biped is moved by its desired velocity.
    void ApplyForce(int body, const mVec3& force, const mVec3& torque) override;
    void ApplyPositionedImpulse(int body, const mVec3& point, const mVec3& impulse) override;
    void ApplyPositionedForce(int body, const mVec3& point, const mVec3& force) override;
    void SnapConstraints() override;
    // Forgets the ground, stops falling and empties the saved contacts.
    void OnSnappedTo() override;
    unsigned int GetCollisionMask() const override { return m_collisionMask; }
    // Of the controller and every body, whose boxes are rebuilt.
    void SetCollisionMask(unsigned int mask) override;

    // The current body's world box and position; an empty box and zero without one.
    void GetCullAABB(mBox* box, mVec3* centre) const;
    // Makes body current, moved by offset; false when that cannot be done.
    bool ChangeShape(int body, const mVec3& offset);

    // One movement step of dt under gravity of magnitude gravity (the world's).
    void Update(const cTimeValue& dt, float gravity);
    // Forgets geom when it is the ground.
    void InvalidateCacheEntries(const eGeom* geom);

    void SetDesiredVelocity(const mVec3& velocity) { m_desiredVelocity = velocity; }
    const mVec3& GetDesiredVelocity() const { return m_desiredVelocity; }
    // Heading, pitch, roll in degrees.
    void SetDesiredHPR(const mVec3& hpr) { m_desiredOrientation.SetHPR(hpr); }
    void GetGravityDirection(mVec3* direction) const { *direction = m_gravityDirection; }
    void SetGravityDirection(const mVec3& direction) { m_gravityDirection = direction; }
    void DisableGravity(bool disabled) { m_bGravityOff = disabled; }
    void DisableCollision(bool disabled) { m_bCollisionOff = disabled; }
    bool IsCollisionDisabled() const { return m_bCollisionOff; }
    // Turning it off restores gravity straight down.
    void EnableWallWalk(bool enable);
    bool IsWallWalkEnabled() const { return m_bWallWalk; }

    // On ground that is not another biped.
    bool IsOnGround() const;
    bool IsSliding() const;
    bool IsFalling() const;
    float GetVerticalSpeed() const { return m_fVerticalSpeed; } // along the gravity direction, + falling
    const eGeom* GetGround() const { return m_pGround; }
    int GetGroundCollider() const { return m_nGroundCollider; }
    float GetProbeGap() const { return m_fProbeGap; }
    const eSavedContactList& GetSavedContacts() const { return m_savedContacts; }
    int GetNumBodies() const { return m_bodies.GetSize(); }
    const eBody& GetBody(int index) const { return m_bodies[index]; }
    int GetCurrentBody() const { return m_nCurrentBody; }

    // The handlers' callbacks, user = the biped; nothing for a null user.
    static void ProcessContactCallBack(eContactCollector* collector, void* user, eContact* contacts, int count);
    static void ProcessGroundOnlyContactCallBack(eContactCollector* collector, void* user, eContact* contacts, int count);
    static void CollectContactCallBack(eContactCollector* collector, void* user, eContact* contacts, int count);

    // The links of the world's biped ring (Ring); both null while in no ring.
    eBipedController* GetRingNext() const { return m_ring.next; }
    eBipedController* GetRingPrev() const { return m_ring.prev; }

private:
    // What one update's sweeps share: the shape, the candidates and the geometry left out.
    struct eSweep;

    const eBipedControllerTemplate* GetBipedTemplate() const;
    // The current body when it has both state and configuration, else null.
    const eBody* GetValidBody() const;
    eRigidBodyState* GetValidState() const;
    // The current body's state, shape carried by the model's root node; else null.
    eRigidBodyState* GetRootState() const;
    void ForgetGround();

    // The steps of Update.
    void Move(eRigidBodyState& state, float dt, float gravity);
    void MoveWithoutCollision(eRigidBodyState& state, const mVec3& target);
    void GetGroundMovement(const eRigidBodyState& state, mVec3* carryOffset, mBasis* carryRotation) const;
    void UpdateGroundMovement(mVec3* move, mVec3* carry);
    void UpdateVerticalSpeed(float dt, float gravity);
    void ProbeGround(const eSweep& sweep, const mVec3& position);
    // The state takes the position reached (when it moved) and the orientation.
    void StoreMove(eRigidBodyState& state, const mVec3& position, const mVec3& fallVelocity,
                   const mBasis& carryRotation) const;

    // The shape swept from start by delta, with flags (eCollisionHandler::kHandlerSlide or 0)
    // and callback: where it ended (start for a sweep of kMinSweep or less).
    mVec3 SweepShape(const eSweep& sweep, const mVec3& start, const mVec3& delta, unsigned int flags,
                     void (*callback)(eContactCollector* collector, void* user, eContact* contacts, int count));
    // The shape pushed out of the dynamic geometry it overlaps at position; false when it
    // overlaps none (out is then left alone).
    bool HandleEmbedding(const eSweep& sweep, const mVec3& position, mVec3* out);

    void ProcessContact(eContactCollector* collector, eContact* contacts, int count);
    void ProcessGroundOnlyContact(eContact* contacts, int count);
    void CollectContact(eContact* contacts, int count);
    // The ground part of a contact: the geometry, its collider and frame.
    void TakeGround(const eContact& contact);
    // An "ApplyPositionedForce" surface's push.
    void TakePush(const eContact& contact);
    float GetMinGroundElevation() const { return 90.0f - m_fMaxSlope; }

    int32_t m_nCurrentBody = 0;
    bool m_bGravityOff = false;
    bool m_bCollisionOff = false;
    mVec3 m_gravityDirection = mVec3(0.0f, 0.0f, -1.0f); // unit
    cArray<eBody> m_bodies;
    bool m_bSliding = false; // touched a surface steeper than the max slope in the last update
    bool m_bForceSliding = false; // touched walkable ground with "Force slide"
    const eSurface* m_pSlideSurface = nullptr;
    bool m_bProbeGround = false; // the ground probe found ground
    float m_fProbeGap = 0.0f; // height above that ground, >= 0
    const eGeom* m_pGround = nullptr; // of the walkable ground touched last
    int32_t m_nGroundCollider = 0; // its collider for a dynamic model, else -1
    mOCS m_groundColliderFrame = mOCS::Identity(); // that collider's frame when touched
    float m_fVerticalSpeed = 0.0f; // along the gravity direction, + falling
    mVec3 m_desiredVelocity = mVec3(0.0f);
    mBasis m_desiredOrientation = mBasis::Identity();
    bool m_bWallWalk = false;
    mVec3 m_pushVelocity = mVec3(0.0f); // for one update
    mVec3 m_wallNormalSum = mVec3(0.0f);
    float m_fMaxSlope = 0.0f; // degrees
    uint32_t m_collisionMask = 0;
    eSavedContactList m_savedContacts;
    cRingLinks<eBipedController> m_ring;

public:
    using Ring = cRing<eBipedController, cRingLinksField<&eBipedController::m_ring>>;
};

extern template class cReflected<eBipedController, ePhysicsController>;
