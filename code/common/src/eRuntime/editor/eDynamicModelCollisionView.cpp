// eDynamicModel's collision view: its collision shapes queued as gizmos in their surfaces'
// debug colours, and the cull box of a selected simulated model.

#include "eRuntime/model/eDynamicModel.h"

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eCylinderShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/editor/eCapsuleHelper.h"
#include "eRuntime/editor/eCylinderHelper.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/model/eDynamicMesh.h"
#include "eRuntime/physics/controller/eSimulatedController.h"
#include "eRuntime/render/device/eVideoPlatform.h"

namespace {

// Collision-view gizmos: shaded, drawn with the debug pass's second switch.
constexpr unsigned int kCollisionViewFlags = eGeomHelper::kFlag_Switch4 | eGeomHelper::kFlag_Shaded;
constexpr unsigned int kCollisionViewWhite = 0xFFFFFFFFu;

} // namespace

// Does two independent jobs: the mesh's shapes need a mesh and a surface set, while the cull box
// needs only a simulated controller and a selected owner. Either can be queued without the other.
void eDynamicModel::CullVisCollision(const eCamera& camera) const
{
    const eDynamicMesh* const mesh = GetMesh();
    if (mesh != nullptr && m_surfaceSet.Get() != nullptr) {
        for (int i = 0; i < mesh->GetCollisionShapeCount(); ++i) {
            const cBase* const shape = mesh->GetCollisionShape(i);
            // The mesh hands its shapes out as cBase, so the type is checked before the downcast.
            if (shape != nullptr && shape->IsA(eShape::Type())) {
                CullVisCollisionShape(camera, static_cast<const eShape*>(shape), mOCS::Identity());
            }
        }
    }
    // A negative index means no controller is current, and the list must not be asked for it.
    const ePhysicsController* const controller =
        m_nCurrentPhysicsController >= 0 ? m_physicsControllers.Get(m_nCurrentPhysicsController) : nullptr;
    const cBase* const owner = GetOwner();
    // Each test guards the next: null checks come before IsA, and the owner must prove to be a
    // cObject before it is cast for the selection lookup.
    if (controller != nullptr && controller->IsA(eSimulatedController::Type()) && owner != nullptr &&
        owner->IsA(cObject::Type()) && eCollision::IsObjectSelected(static_cast<const cObject*>(owner))) {
        mBox box;
        mVec3 centre;
        static_cast<const eSimulatedController*>(controller)->GetCullAABB(&box, &centre);
        // No frame is passed, so the box is drawn under the identity frame with the coordinates
        // GetCullAABB gave.
        eBoxHelper(box, kCollisionViewWhite, kCollisionViewFlags).Cull(camera);
    }
}

// Queues one shape, or nothing when its node, its surface or the surface's draw switch rules it
// out. The parent frame places the shape within its node; CullVisCollision passes identity.
void eDynamicModel::CullVisCollisionShape(const eCamera& camera, const eShape* shape, const mOCS& parent) const
{
    const eSurfaceSet* const surfaces = m_surfaceSet.Get();
    // Both indices are checked before they are used below. With four node frames, index 3 passes
    // and index 4 is rejected.
    if (surfaces == nullptr || shape->GetNodeIndex() >= uint32_t(m_nodeFrames.GetSize()) ||
        shape->GetSurfaceIndex() >= uint32_t(surfaces->GetSurfaces().GetSize())) {
        return;
    }
    const cHandleT<eSurface> surfaceHandle = surfaces->GetSurfaces()[int(shape->GetSurfaceIndex())];
    const eSurface* const surface = surfaceHandle.Get();
    // A valid index can still hold a handle that resolves to nothing, so this is a separate check.
    if (surface == nullptr || !eCollision::IsSurfaceDrawEnabled(surfaceHandle)) {
        return;
    }
    mOCS inParent;
    // The order matters: the shape's local frame is carried through the parent first, and the
    // result through the node's frame.
    inParent.Xform(shape->GetLocalFrame(), parent);
    mOCS frame;
    frame.Xform(inParent, m_nodeFrames[int(shape->GetNodeIndex())]);
    unsigned int colour = uint32_t(surface->GetDebugDrawColor());
    unsigned int flags = eVideoPlatform::IsWireframeEnabled() ? kCollisionViewFlags | eGeomHelper::kFlag_Wireframe
                                                              : kCollisionViewFlags;
    if (surface->IsSoft()) {
        // Soft surfaces keep their colour but take an alpha of 0x80, so 0xFF336699 becomes
        // 0x80336699. The second pass draws them after the first-pass gizmos, which can then show
        // through.
        colour = (colour & 0x00FFFFFFu) | 0x80000000u;
        flags |= eGeomHelper::kFlag_SecondPass;
    }
    // The multi-sphere, hull, mesh and compound kinds are shown once those shapes exist.
    const cType* const type = shape->GetType();
    // Types are compared exactly, not with IsA, so a shape of a derived type matches none of these
    // branches.
    if (type == eBoxShape::Type()) {
        const mVec3& half = static_cast<const eBoxShape*>(shape)->GetHalfExtents();
        mBox box;
        // Half extents of 1, 2, 3 give a box from (-1, -2, -3) to (1, 2, 3), centred on the
        // shape's frame.
        box.max = half;
        box.min.Sub(mVec3(0.0f), half);
        eBoxHelper(box, frame, colour, flags).Cull(camera);
    } else if (type == eSphereShape::Type()) {
        const float radius = static_cast<const eSphereShape*>(shape)->GetRadius();
        eSphereHelper(mSphere(mVec3(0.0f), radius), mVec3(1.0f), frame, colour, flags).Cull(camera);
    } else if (type == eCapsuleShape::Type()) {
        const auto* const capsule = static_cast<const eCapsuleShape*>(shape);
        // The half height reaches the centres of the round ends, and the radius extends beyond
        // them: 1 with a radius of 0.5 is 3 long overall.
        const float h = capsule->GetHalfHeight();
        eCapsuleHelper(mCapsule(mVec3(0.0f, 0.0f, -h), mVec3(0.0f, 0.0f, h), capsule->GetRadius()), frame, colour,
                       flags).Cull(camera);
    } else if (type == eCylinderShape::Type()) {
        const auto* const cylinder = static_cast<const eCylinderShape*>(shape);
        // Here the ends are flat, so twice the half height is the full length.
        const float h = cylinder->GetHalfHeight();
        eCylinderHelper(mCylinder(mVec3(0.0f, 0.0f, -h), mVec3(0.0f, 0.0f, h), cylinder->GetRadius()), frame,
                        colour, flags).Cull(camera);
    }
}
