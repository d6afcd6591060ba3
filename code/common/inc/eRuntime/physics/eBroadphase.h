#pragma once

// eBroadphase: finds and keeps the potentially colliding pairs of the physics world. Bodies
// are filed by their boxes in a dynamic box tree whose node store it owns ("Collision Tree
// Nodes" of the engine configuration); whenever a body's box changes, the tree and the
// static world are searched for what overlaps it, pairs are made for new candidates and
// forgotten for those no longer found. It owns the pairs, kept in an ordered set from a
// fixed store ("Collision Pairs") and linked into an awake ring, collided every sub-step,
// and a sleeping ring. A member of ePhysics; it owns no body. Main thread only.

#include "eRuntime/physics/eDynamicAABBTree.h"

class eCollisionPair;
class eGeom;
class eRigidBodyState;
class eShape;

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

    // Searches the tree and the static world for what the body's box overlaps: pairs for new
    // candidates, and the body's pairs no longer found are removed.
    void UpdatePairs(eRigidBodyState* body);
    // The pair of two bodies, made when new; null when they cannot collide, when one is a
    // mesh body (its pairs are per primitive) or when the store is full.
    eCollisionPair* AddDynamicPair(eRigidBodyState* a, eRigidBodyState* b);
    void AddStaticPair(eRigidBodyState* body, const eGeom* geom, const eShape* shape, unsigned short primitive);
    void AddMeshShapePairs(eRigidBodyState* a, eRigidBodyState* b);
    // The awake ring, or the sleeping one when both bodies sleep; UpdatePair moves a pair
    // whose ring no longer matches its bodies.
    void LinkPair(eCollisionPair* pair);
    void UnlinkPair(eCollisionPair* pair);
    void UpdatePair(eCollisionPair* pair);
    void MarkPairsUnvisited(eRigidBodyState* body);
    void RemoveUnvisitedPairs(eRigidBodyState* body);
    void RemovePairs(eRigidBodyState* body);
    // Every pair, awake or sleeping, with this static geometry.
    void RemoveGeomPairs(const eGeom* geom);
    // Recomputes every body's box and pairs.
    void InvalidateAllPairs();
    // Rebuilds the tree and orders both pair rings by the bodies' positions, so that a
    // restored game steps exactly as the saved one did.
    void MakeDeterministic();

    // Heads of the awake and the sleeping ring; walks follow the next links.
    eCollisionPair* GetFirstPair() const { return m_pAwakePairs; }
    eCollisionPair* GetFirstSleepingPair() const { return m_pSleepingPairs; }

    int GetNumBodies() const { return m_nBodies; }
    eDynamicAABBTree<eRigidBodyState>& GetAABBTree() { return m_tree; }
    const eDynamicAABBTreeAllocator<eRigidBodyState>& GetNodeAllocator() const { return m_allocator; }

private:
    eCollisionPair* m_pAwakePairs = nullptr;
    eCollisionPair* m_pSleepingPairs = nullptr;
    eDynamicAABBTreeAllocator<eRigidBodyState> m_allocator;
    eDynamicAABBTree<eRigidBodyState> m_tree;
    int m_nBodies = 0;
};
