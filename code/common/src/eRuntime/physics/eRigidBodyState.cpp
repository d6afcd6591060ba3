#include "eRuntime/physics/eRigidBodyState.h"

#include "eRuntime/geom/eGeom.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "eRuntime/physics/ePhysics.h"

namespace {

constexpr float kBoxMargin = 0.1f; // around an awake body's exact box
constexpr float kVelocityStretchPerSpeed = 0.1f; // seconds of motion the box runs ahead
constexpr float kMaxVelocityStretch = 0.5f;

// True when inner lies within outer on every axis.
bool Holds(const mBox& outer, const mBox& inner)
{
    return !(inner.min.x < outer.min.x || inner.min.y < outer.min.y || inner.min.z < outer.min.z ||
             inner.max.x > outer.max.x || inner.max.y > outer.max.y || inner.max.z > outer.max.z);
}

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
      m_pTreeNode(nullptr)
{
    m_box.SetEmpty();
}

void eRigidBodyState::SetFlagsOnOff(unsigned int on, unsigned int off)
{
    m_flags = static_cast<uint16_t>((m_flags & ~off) | on);
}

void eRigidBodyState::SetShape(const eShape* shape)
{
    m_pShape = shape;
    SetFlagsOnOff(0, kMeshShape);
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

void eRigidBodyState::GetAABB(mBox* out)
{
    if (m_box.IsEmpty()) {
        UpdateAABB();
    }
    *out = m_box;
}

void eRigidBodyState::UpdateAABB()
{
}

void eRigidBodyState::Update()
{
}

bool eRigidBodyState::IsBoxHoldingShape() const
{
    return Holds(m_box, m_box);
}

eCollisionPair* eRigidBodyState::NextPair(const eCollisionPair* pair) const
{
    return pair->GetNext(this);
}

void eRigidBodyState::AddToPair(eCollisionPair* pair)
{
    if (m_pPairRing == nullptr) {
        pair->SetLinks(this, pair, pair);
        m_pPairRing = pair;
        return;
    }
    eCollisionPair* const last = m_pPairRing->GetPrev(this);
    pair->SetLinks(this, last, m_pPairRing);
    last->SetLinks(this, last->GetPrev(this), pair);
    m_pPairRing->SetLinks(this, pair, m_pPairRing->GetNext(this));
}

void eRigidBodyState::RemoveFromPair(eCollisionPair* pair)
{
    eCollisionPair* const prev = pair->GetPrev(this);
    eCollisionPair* const next = pair->GetNext(this);
    if (prev == nullptr) {
        return;
    }
    if (next == pair) {
        m_pPairRing = nullptr;
    } else {
        prev->SetLinks(this, prev->GetPrev(this), next);
        next->SetLinks(this, prev, next->GetNext(this));
        if (m_pPairRing == pair) {
            m_pPairRing = next;
        }
    }
    pair->SetLinks(this, nullptr, nullptr);
}

void eRigidBodyState::UpdatePairs()
{
}

void eRigidBodyState::SetBroadphaseLinks(eRigidBodyState* prev, eRigidBodyState* next)
{
    m_pTreePrev = prev;
    m_pTreeNext = next;
}
