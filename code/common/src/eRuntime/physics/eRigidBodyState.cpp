#include "eRuntime/physics/eRigidBodyState.h"

#include "eRuntime/collision/shape/eShape.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/ePhysics.h"

#include <algorithm>
#include <atomic>

namespace {

constexpr float kBoxMargin = 0.1f; // around an awake body's exact box
constexpr float kVelocityStretchPerSpeed = 0.1f; // seconds of motion the box runs ahead
constexpr float kMaxVelocityStretch = 0.5f;
// The stored type id of triangle-mesh shapes: exact kind, not derived ones.
constexpr unsigned int kMeshShapeTypeId = 556;

// True when inner lies within outer on every axis.
bool Holds(const mBox& outer, const mBox& inner)
{
    return !(inner.min.x < outer.min.x || inner.min.y < outer.min.y || inner.min.z < outer.min.z ||
             inner.max.x > outer.max.x || inner.max.y > outer.max.y || inner.max.z > outer.max.z);
}

// Models may be made on the loader thread while the main thread makes others.
std::atomic<uint32_t> s_nextId {1};

} // namespace

eRigidBodyState::eRigidBodyState()
    : m_localToWorld(mOCS::Identity()),
      m_linearVelocity(0.0f),
      m_angularVelocity(0.0f),
      m_unembedVelocity(0.0f),
      m_pGeom(nullptr),
      m_pController(nullptr),
      m_flags(kAsleep),
      m_subObjectIndex(0),
      m_pPairRing(nullptr),
      m_pShape(nullptr),
      m_collisionMask(0),
      m_subObjectMask(0),
      m_pTreePrev(nullptr),
      m_pTreeNext(nullptr),
      m_pTreeNode(nullptr),
      m_id(s_nextId.fetch_add(1, std::memory_order_relaxed))
{
    m_box.SetEmpty();
}

void eRigidBodyState::RenewId()
{
    m_id = s_nextId.fetch_add(1, std::memory_order_relaxed);
}

void eRigidBodyState::SetShape(const eShape* shape)
{
    m_pShape = shape;
    const bool mesh = shape != nullptr && shape->GetType()->GetTypeId() == kMeshShapeTypeId;
    // Cleared as well as set: a body whose mesh shape was replaced must not stay a mesh body.
    SetFlagsOnOff(mesh ? kMeshShape : 0, mesh ? 0 : kMeshShape);
}

void eRigidBodyState::SetLocalToWorld(const mOCS& frame, bool update)
{
    m_localToWorld = frame;
    if (update) {
        Update();
    }
}

void eRigidBodyState::SetOrientation(const mBasis& basis)
{
    m_localToWorld.basis = basis;
    Update();
}

void eRigidBodyState::SetPosition(const mVec3& position)
{
    m_localToWorld.origin = position;
    Update();
}

void eRigidBodyState::UpdateAABB()
{
    if (m_pShape == nullptr) {
        return;
    }
    FitBoxAround(ShapeBox());
}

mBox eRigidBodyState::ShapeBox() const
{
    // Starts as the stored box, which a shape without bounds of its own (a heightmap) leaves.
    mBox exact = m_box;
    m_pShape->GetAABB(&exact, m_localToWorld);
    return exact;
}

void eRigidBodyState::FitBoxAround(const mBox& exact)
{
    m_box = exact;
    if ((m_flags & kAsleep) != 0) {
        SetFlagsOnOff(kExactBox, 0);
        return;
    }
    SetFlagsOnOff(0, kExactBox);
    m_box.Grow(mVec3(kBoxMargin));
    const float speed = m_linearVelocity.Length();
    mVec3 ahead = m_linearVelocity;
    if (speed > 0.0f) {
        ahead.Scale(std::min(kVelocityStretchPerSpeed * speed, kMaxVelocityStretch) / speed);
    }
    mBox moved = m_box;
    moved.min.Add(ahead);
    moved.max.Add(ahead);
    m_box.Extend(moved);
}

void eRigidBodyState::Update()
{
    if (m_pGeom == nullptr || m_pGeom->GetWorld() == nullptr) {
        return;
    }
    SetFlagsOnOff(kInWorld, 0);
    if (!IsInBroadphase()) {
        return;
    }
    // The exact box serves both the test and the new box: the shape's box is not free.
    if (m_pShape != nullptr) {
        const mBox exact = ShapeBox();
        if (IsBoxHolding(exact)) {
            return;
        }
        FitBoxAround(exact);
    }
    ePhysics* const physics = ePhysics::Get();
    if (physics != nullptr) {
        physics->GetBroadphase()->UpdateRigidBody(this);
    }
}

bool eRigidBodyState::IsBoxHolding(const mBox& exact) const
{
    return (m_flags & kAsleep) == 0 && !m_box.IsEmpty() && Holds(m_box, exact);
}

void eRigidBodyState::AddToPair(eCollisionPair* pair)
{
    eCollisionPair::BodyRing::Append(m_pPairRing, pair, eCollisionPair::eBodyLinks(this));
}

void eRigidBodyState::RemoveFromPair(eCollisionPair* pair)
{
    eCollisionPair::BodyRing::Remove(m_pPairRing, pair, eCollisionPair::eBodyLinks(this));
}

void eRigidBodyState::UpdatePairs()
{
    ePhysics* const physics = ePhysics::Get();
    if (physics != nullptr) {
        ForEachPair([physics](eCollisionPair* pair) { physics->GetBroadphase()->UpdatePair(pair); });
    }
}
