// eDynamicModel's colliders: following the node frames, broadphase membership, the physics
// controllers that take colliders over.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/physics/controller/eKeyframedController.h"
#include "eRuntime/physics/controller/ePhysicsController.h"
#include "eRuntime/physics/ePhysics.h"

#include <algorithm>
#include <cfloat>

namespace {

// Driven by a physics controller: the animation leaves such a collider alone.
constexpr unsigned int kControllerDriven = eRigidBodyState::kSimulated | eRigidBodyState::kBiped;
// Moved by the model in this update; the physics step derives velocities only from moves.
constexpr unsigned int kMovedByModel = eRigidBodyState::kInWorld;
// Placed at the animated pose by the next update, without velocities.
constexpr unsigned int kPlaceAtPose = eRigidBodyState::kNotPlaced;

// Controller index of controllers; null for -1 or any index outside them.
template <class Controllers>
auto* ControllerAt(Controllers& controllers, int index)
{
    return index >= 0 && index < controllers.GetSize() ? controllers.Get(index) : nullptr;
}

} // namespace

// ---- Following the pose ----

void eDynamicModel::UpdateColliders(const eDynamicMesh* /*mesh*/, cTimeValue elapsed)
{
    // Stays null when the keyframed controller is missing or of another type. Colliders are then
    // still placed and flagged below, but nothing passes them on as keyframed moves.
    eKeyframedController* const keyframed =
        m_pKeyframedController != nullptr && m_pKeyframedController->IsA(eKeyframedController::Type())
        ? static_cast<eKeyframedController*>(m_pKeyframedController)
        : nullptr;
    bool placed = false;
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        eRigidBodyState& collider = m_colliders[i];
        const eShape* const shape = collider.GetShape();
        // A collider without a shape has no node to follow. It keeps its flags, so a pending
        // kPlaceAtPose stays pending.
        if (shape == nullptr) {
            continue;
        }
        mOCS nodeFrame;
        GetSubObjectToWorld(int(int32_t(shape->GetNodeIndex())), &nodeFrame);
        mOCS frame;
        // The shape's local frame is applied first and the node's world frame second, giving the
        // shape's pose in the world.
        frame.Xform(shape->GetLocalFrame(), nodeFrame);
        if ((collider.GetFlags() & kPlaceAtPose) != 0) {
            // == is false for a component that is not a number, so such a frame is placed too.
            if (!(frame == collider.GetLocalToWorld())) {
                collider.SetLocalToWorld(frame, true);
            }
            // The request is used up even when the frame was equal and nothing was written; the
            // constraints are still snapped after the loop.
            collider.SetFlagsOnOff(0, kPlaceAtPose);
            placed = true;
        }
        collider.SetFlagsOnOff(kMovedByModel, 0);
        // Only the keyframed move is withheld from a controller-driven collider: a kPlaceAtPose
        // request above moves it too, and it gets kMovedByModel like the others. The index i must
        // mean the same collider in the keyframed controller as in m_colliders.
        if ((collider.GetFlags() & kControllerDriven) == 0 && keyframed != nullptr) {
            keyframed->SetLocalToWorld(i, frame, elapsed);
        }
    }
    // Runs after the loop, so the constraints snap once, with every requested collider already at
    // its new pose.
    ePhysicsController* const current = GetCurrentPhysicsController();
    if (placed && current != nullptr) {
        current->SnapConstraints();
    }
}

// Moves no collider itself: it leaves requests in the flags that UpdateColliders carries out, and
// tells the current controller about the snap.
void eDynamicModel::SnapControllerTo(const mOCS& /*frame*/, bool stop)
{
    // The owner has moved the model already; the next update places the colliders there.
    SetDynamicGeomFlagsOnOff(kDynGeomFrameChanged, 0);
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        eRigidBodyState& collider = m_colliders[i];
        collider.SetFlagsOnOff(kPlaceAtPose, kMovedByModel);
        // Without stop, the colliders keep the velocities they had before the snap.
        if (stop) {
            collider.SetLinearVelocity(mVec3(0.0f, 0.0f, 0.0f));
            collider.SetAngularVelocity(mVec3(0.0f, 0.0f, 0.0f));
        }
    }
    ePhysicsController* const current = GetCurrentPhysicsController();
    if (current != nullptr) {
        current->OnSnappedTo();
    }
}

// ---- Broadphase ----

void eDynamicModel::SetGeomFlagsOnOff(unsigned int on, unsigned int off)
{
    const bool was = (GetGeomFlags() & kGeomCollidable) != 0;
    // off is applied after on, so a kGeomCollidable bit passed in both ends up clear and counts as
    // leaving the broadphase.
    const bool will = (((GetGeomFlags() | on) & ~off) & kGeomCollidable) != 0;
    // Only a change of the bit touches the broadphase, so setting it twice does not add the
    // colliders twice.
    if (!was && will && HasCollision()) {
        AddToBroadphase();
    } else if (was && !will && HasCollision()) {
        RemoveFromBroadphase();
    }
    eDynamicGeom::SetGeomFlagsOnOff(on, off);
}

// Passes the addresses of elements in m_colliders, and RemoveFromBroadphase must pass the same
// ones. The array must therefore not be resized or moved between the two calls.
void eDynamicModel::AddToBroadphase()
{
    ePhysics* const physics = ePhysics::Get();
    if (physics == nullptr) {
        return;
    }
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        physics->GetBroadphase()->AddRigidBody(&m_colliders[i]);
    }
}

void eDynamicModel::RemoveFromBroadphase()
{
    ePhysics* const physics = ePhysics::Get();
    if (physics == nullptr) {
        return;
    }
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        physics->GetBroadphase()->RemoveRigidBody(&m_colliders[i]);
    }
    physics->InvalidateCacheEntries(this);
}

// ---- Collider accessors ----

bool eDynamicModel::HasCollision() const { return m_colliders.GetSize() > 0; }

// The index must lie within m_colliders; unlike GetCollisionInfoFromName, the accessors by index
// do not test it.
unsigned int eDynamicModel::GetColliderFlags(int index) const { return m_colliders[index].GetFlags(); }

void eDynamicModel::SetColliderFlagsOnOff(int index, unsigned int on, unsigned int off)
{
    m_colliders[index].SetFlagsOnOff(on, off);
}

// Gives the frame last stored in the collider, not one worked out from the current node frames.
void eDynamicModel::GetColliderToWorld(int index, mOCS* out) const { *out = m_colliders[index].GetLocalToWorld(); }

void eDynamicModel::GetCollisionInfoFromName(const cName& name, eRigidBodyState** out)
{
    *out = nullptr;
    const eDynamicMesh* const mesh = GetMesh();
    if (mesh == nullptr) {
        return;
    }
    const int index = mesh->GetCollisionShapeIndex(name);
    if (index >= 0 && index < m_colliders.GetSize()) {
        *out = &m_colliders[index];
    }
}

// Asks the current physics controller first, then the keyframed one, and measures the shapes only
// when the latter gives zero and the mesh has collision shapes.
float eDynamicModel::GetColliderHeight() const
{
    const eDynamicMesh* const mesh = GetMesh();
    if (mesh == nullptr) {
        return 0.0f;
    }
    const ePhysicsController* const current = ControllerAt(m_physicsControllers, m_nCurrentPhysicsController);
    if (current != nullptr) {
        return current->GetColliderHeight();
    }
    const float height = m_pKeyframedController != nullptr ? m_pKeyframedController->GetColliderHeight() : 0.0f;
    if (height != 0.0f || mesh->GetCollisionShapeCount() == 0) {
        return height;
    }
    float lowest = FLT_MAX;
    bool measured = false;
    for (int i = 0; i < m_colliders.GetSize(); ++i) {
        const eRigidBodyState& collider = m_colliders[i];
        if (collider.GetShape() == nullptr) {
            continue;
        }
        float min = 0.0f;
        float max = 0.0f;
        // Projects the shape onto the world's z axis. With the model's origin at z = 10 and the
        // lowest min at 8.5, the result is 1.5.
        collider.GetShape()->GetProjectedMinMax(mVec3(0.0f, 0.0f, 1.0f), collider.GetLocalToWorld(), &min, &max);
        lowest = std::min(lowest, min);
        measured = true;
    }
    // The world's up axis is z.
    return measured ? GetLocalToWorld().origin.z - lowest : height;
}

// ---- Physics controllers ----

ePhysicsController* eDynamicModel::GetCurrentPhysicsController()
{
    return ControllerAt(m_physicsControllers, m_nCurrentPhysicsController);
}

bool eDynamicModel::SetPhysicsController(const cType* type)
{
    ePhysicsController* const current = GetCurrentPhysicsController();
    // Already in the requested state: the current controller has this type, or none is current and
    // none is wanted. Nothing is deactivated or activated again.
    if (current != nullptr ? current->GetType() == type : type == nullptr) {
        return true;
    }
    if (current != nullptr) {
        current->Deactivate(this);
        // A deactivated controller is no longer current, whether or not another follows.
        m_nCurrentPhysicsController = -1;
    }
    if (type == nullptr) {
        return true;
    }
    for (int i = 0; i < m_physicsControllers.GetSize(); ++i) {
        ePhysicsController* const controller = m_physicsControllers.Get(i);
        if (controller != nullptr && controller->GetType() == type) {
            // Set before Activate, so GetCurrentPhysicsController already returns this controller
            // while it activates.
            m_nCurrentPhysicsController = i;
            controller->Activate(this);
            return true;
        }
    }
    // No controller has this type. The previous one was deactivated above and is not restored, so
    // the model is left without a current controller.
    return false;
}

ePhysicsController* eDynamicModel::GetPhysicsControllerByShape(const eShape* shape)
{
    const eDynamicMesh* const mesh = GetMesh();
    if (mesh == nullptr) {
        return nullptr;
    }
    // Shape i of the mesh belongs to collider i; the smaller count keeps the index valid in both.
    const int count = std::min(mesh->GetCollisionShapeCount(), m_colliders.GetSize());
    for (int i = 0; i < count; ++i) {
        if (mesh->GetCollisionShape(i) == shape) {
            return m_colliders[i].GetController();
        }
    }
    return nullptr;
}

// Gives a collider to a physics controller, or with null back to the keyframed one. Clearing
// kControllerDriven then lets UpdateColliders drive it from the animation again; other bits set
// through flags at the takeover remain.
void eDynamicModel::SetShapeController(eRigidBodyState* collider, ePhysicsController* controller, unsigned int flags)
{
    if (controller != nullptr) {
        collider->SetFlagsOnOff(flags, 0);
        collider->SetController(controller);
    } else {
        collider->SetController(m_pKeyframedController);
        collider->SetFlagsOnOff(0, kControllerDriven);
    }
    if ((GetGeomFlags() & kGeomCollidable) != 0) {
        // The broadphase recomputes the box of a collider that changed hands.
        collider->InvalidatePairs();
    }
}
