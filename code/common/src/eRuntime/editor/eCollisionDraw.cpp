/*
 * Turns the collision system's recorded casts and contacts, and the physics broadphase tree, into
 * debug gizmos. Draw reads the view flags and hands each enabled kind of record to its queue
 * function. Those build temporary helpers whose Cull stores a clone, so nothing is rendered here;
 * the gizmos appear when eGeomHelper::DrawHelpers empties the queue.
 */
#include "eRuntime/collision/eCollision.h"

#include "eRuntime/editor/eBoxHelper.h"
#include "eRuntime/editor/eCapsuleHelper.h"
#include "eRuntime/editor/eRayHelper.h"
#include "eRuntime/editor/eSphereHelper.h"
#include "eRuntime/physics/ePhysics.h"
#include "eRuntime/physics/eRigidBodyState.h"
#include "mAlgebra/mBasis.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned int kWhite = 0xFFFFFFFFu;
constexpr unsigned int kBlue = 0xFF0000FFu;
constexpr unsigned int kRed = 0xFFFF0000u;
constexpr unsigned int kGreen = 0xFF00FF00u;
constexpr unsigned int kYellow = 0xFFFFFF00u;
constexpr unsigned int kNoFlags = 0;
constexpr unsigned int kWireframe = eGeomHelper::kFlag_Wireframe;
constexpr float kNormalLength = 0.25f;
constexpr float kContactHalfSize = 0.01f;
constexpr float kDegreesPerRadian = 57.29578f;

// A short red line along a normal, the mark of every hit and contact.
void QueueNormal(const eCamera& camera, const mVec3& from, const mVec3& normal)
{
    eRayHelper(mRay(from, normal, kNormalLength), kRed, mOCS::Identity(), kRed, kNoFlags).Cull(camera);
}

// The frame of a sphere cast's capsule: centred on the sweep, its z axis along it.
mOCS SweepFrame(const eCollision::SphereCastRecord& cast)
{
    const mVec3& d = cast.direction;
    float heading = std::atan2(-d.x, d.y) * kDegreesPerRadian;
    // Keeps the heading above -180 and up to 180: a direction along negative y can come out of
    // atan2 as -180 and becomes 180.
    if (heading <= -180.0f) {
        heading += 360.0f;
    }
    // Rounding can push a unit vector's z just past 1, where asin would return NaN, hence the
    // clamp. The sum lies between 0 and 180, with 90 for a level sweep.
    float pitch = std::asin(std::clamp(d.z, -1.0f, 1.0f)) * kDegreesPerRadian + 90.0f;
    // Folds the pitch into 0 to 90 and turns the heading by half a circle to match. With z at 0.5
    // the pitch of 120 becomes 60, and a heading of 30 becomes -150. Picking the sign of the turn
    // by the heading keeps it within -180 to 180.
    if (pitch > 90.0f) {
        pitch = 180.0f - pitch;
        heading += heading > 0.0f ? -180.0f : 180.0f;
    }
    mOCS frame;
    frame.basis.SetHP(heading, pitch);
    // Half the length along the direction is the sweep's middle, provided the direction is a unit
    // vector.
    frame.origin.AddScaled(cast.start, cast.direction, cast.length * 0.5f);
    return frame;
}

void QueueRayCast(const eCamera& camera, const eCollision::RayCastRecord& ray)
{
    eRayHelper(mRay(ray.start, ray.direction, ray.length), kBlue, mOCS::Identity(), kWhite, kNoFlags).Cull(camera);
    if (ray.hit) {
        QueueNormal(camera, ray.hitPosition, ray.hitNormal);
    }
}

void QueueSphereCast(const eCamera& camera, const eCollision::SphereCastRecord& cast)
{
    // The capsule's segment is centred on its own origin to match SweepFrame: a cast of length 4
    // runs from -2 to 2 along local z.
    const float half = cast.length * 0.5f;
    const mCapsule capsule(mVec3(0.0f, 0.0f, -half), mVec3(0.0f, 0.0f, half), cast.radius);
    eCapsuleHelper(capsule, SweepFrame(cast), kGreen, kWireframe).Cull(camera);
    if (cast.hit) {
        // The normal starts at the touched point, while the yellow sphere below sits at the
        // sphere's centre at the moment of the hit.
        QueueNormal(camera, cast.contactPoint, cast.hitNormal);
        eSphereHelper(cast.hitCentre, cast.radius, kYellow, kWireframe).Cull(camera);
    }
}

void QueueContact(const eCamera& camera, const eCollision::ContactRecord& contact)
{
    QueueNormal(camera, contact.position, contact.normal);
    mBox box;
    // The half size reaches both ways from the contact, giving a cube 0.02 across.
    box.min.AddScaled(contact.position, mVec3::One(), -kContactHalfSize);
    box.max.AddScaled(contact.position, mVec3::One(), kContactHalfSize);
    eBoxHelper(box, kGreen, kWireframe).Cull(camera);
}

// The broadphase's box tree: each node's box in the colour of its depth, each body's box in white.
void QueueBroadphaseTree(const eCamera& camera, eDynamicAABBTree<eRigidBodyState>& tree)
{
    class tDrawNodes final : public eDynamicAABBTree<eRigidBodyState>::eNodeVisitor {
    public:
        explicit tDrawNodes(const eCamera& camera) : m_camera(camera) {}
        void VisitNode(eDynamicAABBTreeNode<eRigidBodyState>* node, int depth) override
        {
            // The colours repeat every six levels, so depth 7 is drawn green like depth 1.
            static constexpr unsigned int kDepthColours[] = {kRed, kGreen, kBlue, kYellow, 0xFF00FFFFu, 0xFFFF00FFu};
            const mBox& bounds = eDynamicAABBTree<eRigidBodyState>::GetValidBounds(node);
            eBoxHelper(bounds, mOCS::Identity(), kDepthColours[depth % std::size(kDepthColours)], kWireframe).Cull(m_camera);
            eRigidBodyState* body = node->objects;
            // The node's bodies form a linked list, and its count, not a null link, ends the loop.
            for (int i = 0; i < node->count; ++i, body = body->GetTreeNext()) {
                mBox box;
                body->GetAABB(&box);
                eBoxHelper(box, mOCS::Identity(), kWhite, kWireframe).Cull(m_camera);
            }
        }

    private:
        const eCamera& m_camera;
    };
    tDrawNodes draw(camera);
    tree.Walk(tree.BalancedRoot(), draw);
}

} // namespace

void eCollision::Draw(const eCamera& camera)
{
    const uint32_t flags = GetViewFlags();
    if ((flags & kViewRayCasts) != 0) {
        for (const RayCastRecord& ray : GetRayCasts()) {
            QueueRayCast(camera, ray);
        }
    }
    if ((flags & kViewSphereCasts) != 0) {
        for (const SphereCastRecord& cast : GetSphereCasts()) {
            QueueSphereCast(camera, cast);
        }
    }
    if ((flags & kViewContacts) != 0) {
        for (const ContactRecord& contact : GetContacts()) {
            QueueContact(camera, contact);
        }
    }
    // The tree belongs to the physics system, which may not exist while the view flag is on.
    if ((flags & kViewBroadphaseTree) != 0 && ePhysics::Get() != nullptr) {
        QueueBroadphaseTree(camera, *ePhysics::Get()->GetBroadphase()->GetAABBTree());
    }
}
