#pragma once

// eBroadphase: the bodies of the physics world that take part in collision, filed by
// their boxes in a dynamic box tree whose node store it owns ("Collision Tree Nodes" of
// the engine configuration). Pairing bodies whose boxes overlap comes with the collision
// step, so no pair is made yet. A member of ePhysics; it owns no body. Main thread only.

#include "eRuntime/physics/eDynamicAABBTree.h"

class eRigidBodyState;

class eBroadphase {
public:
    // Nodes of the tree when there is no engine configuration.
    static constexpr int kDefaultTreeNodes = 500;

    eBroadphase();
    eBroadphase(const eBroadphase&) = delete;
    eBroadphase& operator=(const eBroadphase&) = delete;
    // Bodies still filed leave the tree unlinked.
    ~eBroadphase();

    // Files the body in the tree, its box recomputed when empty. Nothing for a body already
    // in a broadphase.
    void AddRigidBody(eRigidBodyState* body);
    // Clears the body's in-world flag, unfiles it when filed and empties its box.
    void RemoveRigidBody(eRigidBodyState* body);
    // Refiles a filed body whose box changed.
    void UpdateRigidBody(eRigidBodyState* body);

    int GetNumBodies() const { return m_nBodies; }
    eDynamicAABBTree<eRigidBodyState>& GetAABBTree() { return m_tree; }
    const eDynamicAABBTreeAllocator<eRigidBodyState>& GetNodeAllocator() const { return m_allocator; }

private:
    eDynamicAABBTreeAllocator<eRigidBodyState> m_allocator;
    eDynamicAABBTree<eRigidBodyState> m_tree;
    int m_nBodies = 0;
};
