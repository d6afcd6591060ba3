#pragma once

// eBroadphase: the bodies of the physics world that take part in collision. So far a ring
// of its bodies that models join and leave; pairing bodies whose boxes overlap (and the
// tree of boxes that finds them) comes with the collision step, so no pair is made yet.
// A member of ePhysics; it owns no body. Main thread only.

class eRigidBodyState;

class eBroadphase {
public:
    eBroadphase() = default;
    eBroadphase(const eBroadphase&) = delete;
    eBroadphase& operator=(const eBroadphase&) = delete;
    // Bodies still filed leave the ring unlinked.
    ~eBroadphase();

    // Files the body, its box recomputed when empty. Nothing for a body already in a
    // broadphase.
    void AddRigidBody(eRigidBodyState* body);
    // Clears the body's in-world flag, unfiles it when filed and empties its box.
    void RemoveRigidBody(eRigidBodyState* body);

    // The first filed body; the others follow through eRigidBodyState::GetBroadphaseNext
    // back to it. Null when empty.
    eRigidBodyState* GetFirstBody() const { return m_pFirst; }
    int GetNumBodies() const { return m_nBodies; }

private:
    eRigidBodyState* m_pFirst = nullptr;
    int m_nBodies = 0;
};
