#pragma once

// eRigidBodyState: one collision body of a dynamic model (one per collider): its frame,
// velocities, fattened box, shape, surface and flags, and the links that file it in the
// broadphase (its ring of pairs, its place among the broadphase's bodies). The model owns
// the body; the body points at, but owns none of, its geometry, controller, shape, pairs
// and broadphase neighbours. Main thread only.

#include "cFoundation/container/cRing.h"
#include "cFoundation/object/cHandle.h"
#include "eRuntime/physics/eCollisionPair.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>

class eGeom;
class ePhysicsController;
class eShape;
class eSurface;
template <class T>
struct eDynamicAABBTreeNode;

class alignas(16) eRigidBodyState {
public:
    // Bits of the flag word.
    enum eFlags : uint16_t {
        kInWorld = 0x0001, // moved in a world; cleared when the body leaves the broadphase
        kSimulated = 0x0002, // a rigid-body controller drives it
        kBiped = 0x0004, // a biped controller drives it
        kInFluid = 0x0010,
        kNotPlaced = 0x0020, // joining the broadphase searches no pairs for it
        kAsleep = 0x0040, // also a body never woken
        kIslandMark = 0x0080,
        kPassesSoft = 0x0100, // pairs with soft surfaces only report contacts
        kReportsContacts = 0x0200,
        kMeshShape = 0x0400, // its shape is exactly a triangle mesh
        kExactBox = 0x0800, // the box is the shape's exact box, not a fattened one
        kNeverStill = 0x1000,
    };

    // Identity frame, zero velocities, empty box, asleep, no owners, links, shape or surface.
    eRigidBodyState();
    eRigidBodyState(const eRigidBodyState&) = default;
    eRigidBodyState& operator=(const eRigidBodyState&) = default;

    // A number that orders bodies alike in every run, whatever their addresses: the pair
    // keys and the choice of a pair's body A follow it. Drawn from a counter at construction
    // and by RenewId (a model renews the bodies it makes by filling its array); copies keep it.
    uint32_t GetId() const { return m_id; }
    void RenewId();
    // The order of bodies in pair keys: by id, then (for bodies that share one) by address;
    // no body (null) comes first. Inline: every step of a pair-key search compares bodies.
    static bool Precedes(const eRigidBodyState* a, const eRigidBodyState* b)
    {
        const uint32_t idA = a != nullptr ? a->m_id : 0;
        const uint32_t idB = b != nullptr ? b->m_id : 0;
        if (idA != idB) {
            return idA < idB;
        }
        return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b);
    }

    unsigned int GetFlags() const { return m_flags; }
    // flags = (flags & ~off) | on. Inline: every update of a body sets its flags.
    void SetFlagsOnOff(unsigned int on, unsigned int off) { m_flags = static_cast<uint16_t>((m_flags & ~off) | on); }
    // A body that is there and that a simulated controller moves (kSimulated).
    static bool IsSimulated(const eRigidBodyState* body)
    {
        return body != nullptr && (body->m_flags & kSimulated) != 0;
    }

    const eShape* GetShape() const { return m_pShape; }
    // Binds the shape; the mesh-shape flag follows it (set for a triangle mesh, cleared for
    // any other shape or none).
    void SetShape(const eShape* shape);

    const mOCS& GetLocalToWorld() const { return m_localToWorld; }
    // Copies the frame; with update, Update() follows.
    void SetLocalToWorld(const mOCS& frame, bool update);
    // Copy the basis, or the position, then Update().
    void SetOrientation(const mBasis& basis);
    void SetPosition(const mVec3& position);

    const mVec3& GetLinearVelocity() const { return m_linearVelocity; }
    void SetLinearVelocity(const mVec3& velocity) { m_linearVelocity = velocity; }
    // In the body's own axes.
    const mVec3& GetAngularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const mVec3& velocity) { m_angularVelocity = velocity; }
    // Used once by the next position step on top of the linear velocity, then cleared.
    const mVec3& GetUnembedVelocity() const { return m_unembedVelocity; }
    void SetUnembedVelocity(const mVec3& velocity) { m_unembedVelocity = velocity; }

    // The stored box, recomputed first when empty. Inline: tree walks read it for every
    // body they meet.
    void GetAABB(mBox* out)
    {
        if (m_box.IsEmpty()) {
            UpdateAABB();
        }
        *out = m_box;
    }
    // The stored box as it is.
    void GetAABB(mBox* out) const { *out = m_box; }
    // Empties the box, so that its next use recomputes it.
    void InvalidatePairs() { m_box.SetEmpty(); }
    // Asleep: the shape's exact world box. Awake: that box grown by 0.1 and stretched along
    // the velocity by up to 0.5. Nothing without a shape.
    void UpdateAABB();
    // After the frame or shape changed: nothing while the geometry is in no world; else the
    // body is marked in the world and, when it is in the broadphase, its box is recomputed
    // unless it still holds the shape (an awake body with a box), and it is refiled in the
    // world's broadphase.
    void Update();
    void ReduceVolume() { Update(); }

    eGeom* GetGeom() const { return m_pGeom; }
    void SetGeom(eGeom* geom) { m_pGeom = geom; }
    ePhysicsController* GetController() const { return m_pController; }
    void SetController(ePhysicsController* controller) { m_pController = controller; }
    // Index of the body's record in its controller.
    int GetSubObjectIndex() const { return m_subObjectIndex; }
    void SetSubObjectIndex(int index) { m_subObjectIndex = static_cast<uint8_t>(index); }
    // The surface of a body whose shape is not a mesh.
    const cHandleT<eSurface>& GetSurface() const { return m_surface; }
    void SetSurface(const cHandleT<eSurface>& surface) { m_surface = surface; }
    unsigned int GetCollisionMask() const { return m_collisionMask; }
    void SetCollisionMask(unsigned int mask) { m_collisionMask = mask; }
    // Bit i lets the body collide with sub-object i of its own geometry.
    unsigned int GetSubObjectMask() const { return m_subObjectMask; }
    void SetSubObjectMask(unsigned int mask) { m_subObjectMask = mask; }

    // The ring of pairs that hold this body: the first, the one after pair (back at the
    // first at the ring's end), insertion before the first, and removal. Inline: pair
    // searches take a step of a ring for every pair they look at.
    eCollisionPair* GetFirstPair() const { return m_pPairRing; }
    eCollisionPair* NextPair(const eCollisionPair* pair) const { return pair->GetNext(this); }
    void AddToPair(eCollisionPair* pair);
    void RemoveFromPair(eCollisionPair* pair);
    // Each pair of the ring moves to the world broadphase's ring that matches the sleep
    // state of its bodies.
    void UpdatePairs();
    // Calls visit(pair) for each pair of the ring, from the first, in ring order; visit must
    // not add or remove pairs of this body.
    template <class F>
    void ForEachPair(F&& visit) const
    {
        eCollisionPair::BodyRing::ForEach(m_pPairRing, visit, eCollisionPair::eBodyLinks(this));
    }

    // The node of the broadphase's box tree the body is filed in and the ring of that
    // node's bodies; all null while the body is in no broadphase.
    eDynamicAABBTreeNode<eRigidBodyState>* GetTreeNode() const { return m_pTreeNode; }
    void SetTreeNode(eDynamicAABBTreeNode<eRigidBodyState>* node) { m_pTreeNode = node; }
    eRigidBodyState* GetTreePrev() const { return m_pTreePrev; }
    eRigidBodyState* GetTreeNext() const { return m_pTreeNext; }
    bool IsInBroadphase() const { return m_pTreeNode != nullptr; }

private:
    // An awake body whose box is set and holds the shape's exact box needs no new box.
    bool IsBoxHolding(const mBox& exact) const;
    // The shape's exact world box; the body has a shape.
    mBox ShapeBox() const;
    // The box UpdateAABB makes from the shape's exact box.
    void FitBoxAround(const mBox& exact);

    mOCS m_localToWorld;
    mVec3 m_linearVelocity;
    mVec3 m_angularVelocity;
    mVec3 m_unembedVelocity;
    mBox m_box;
    eGeom* m_pGeom;
    ePhysicsController* m_pController;
    uint16_t m_flags;
    uint8_t m_subObjectIndex;
    eCollisionPair* m_pPairRing;
    cHandleT<eSurface> m_surface;
    const eShape* m_pShape;
    uint32_t m_collisionMask;
    uint32_t m_subObjectMask;
    eRigidBodyState* m_pTreePrev;
    eRigidBodyState* m_pTreeNext;
    eDynamicAABBTreeNode<eRigidBodyState>* m_pTreeNode;
    uint32_t m_id;

public:
    // Its tree node's ring of bodies.
    using TreeRing = cRing<eRigidBodyState, cRingFields<&eRigidBodyState::m_pTreeNext, &eRigidBodyState::m_pTreePrev>>;
};
