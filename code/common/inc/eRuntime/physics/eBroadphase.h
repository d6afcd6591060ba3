#pragma once

// eBroadphase: finds and keeps the potentially colliding pairs of the physics world. Bodies
// are filed by their boxes in a dynamic box tree whose node store it owns ("Collision Tree
// Nodes" of the engine configuration); whenever a body's box changes, the tree and the
// static world are searched for what overlaps it, pairs are made for new candidates and
// forgotten for those no longer found. It owns the pairs, kept in an ordered set from a
// fixed store ("Collision Pairs") and linked into an awake ring, collided every sub-step,
// and a sleeping ring. A member of ePhysics; it owns no body. Main thread only.

#include "eRuntime/physics/eCollisionPairSet.h"
#include "eRuntime/physics/eDynamicAABBTree.h"

#include <vector>

class eCollisionPair;
class eGeom;
class eRigidBodyState;
class eShape;

class eBroadphase {
public:
    // Nodes of the tree and of the pair store when there is no engine configuration.
    static constexpr int kDefaultTreeNodes = 500;
    static constexpr int kDefaultPairs = 1000;
    // Pairs a removal gathers before it removes them; more are removed in further rounds.
    static constexpr int kGatherBatch = 1024;

    // The tree's and the pairs' stores, sized by the engine configuration.
    eBroadphase();
    eBroadphase(int treeNodes, int pairs);
    eBroadphase(const eBroadphase&) = delete;
    eBroadphase& operator=(const eBroadphase&) = delete;
    // Bodies still filed leave the tree unlinked, and every pair goes with its impulses.
    ~eBroadphase();

    // Files the body in the tree, its box recomputed when empty, and searches its pairs
    // unless it is not placed yet. Nothing for a body already in a broadphase.
    void AddRigidBody(eRigidBodyState* body);
    // Clears the body's in-world flag, unfiles it when filed, removes its pairs and empties
    // its box.
    void RemoveRigidBody(eRigidBodyState* body);
    // Refiles a filed body whose box changed and searches its pairs again.
    void UpdateRigidBody(eRigidBodyState* body);

    // For a body in a world: searches the tree and the static world for what the body's box
    // overlaps (touching counts): pairs for new candidates, and the body's pairs no longer
    // found are removed.
    void UpdatePairs(eRigidBodyState* body);
    // The pair of two bodies, made when new; null when they cannot collide, when one is a
    // mesh body (its pairs are per primitive) or when the store is full. Body A is the one
    // that precedes in the stable body order.
    eCollisionPair* AddDynamicPair(eRigidBodyState* a, eRigidBodyState* b);
    void AddStaticPair(eRigidBodyState* body, const eGeom* geom, const eShape* shape, unsigned short primitive);
    // One pair per primitive of the mesh body's shape, the mesh body as body B.
    void AddMeshShapePairs(eRigidBodyState* a, eRigidBodyState* b);
    // The awake ring, or the sleeping one when both bodies sleep; UpdatePair moves a pair
    // whose ring no longer matches its bodies.
    void LinkPair(eCollisionPair* pair);
    void UnlinkPair(eCollisionPair* pair);
    void UpdatePair(eCollisionPair* pair);
    void MarkPairsUnvisited(eRigidBodyState* body);
    void RemoveUnvisitedPairs(eRigidBodyState* body);
    void RemovePairs(eRigidBodyState* body);
    // Every pair, awake or sleeping, with this static geometry (a static model or a heightmap).
    void RemoveGeomPairs(const eGeom* geom);
    // Recomputes every body's box and pairs.
    void InvalidateAllPairs();
    // Rebuilds the tree from a root whose bodies are ordered by position, orders both pair
    // rings by their bodies' positions and drops every pair's impulses, so that a restored
    // game steps exactly as the saved one did.
    void MakeDeterministic();

    // Heads of the awake and the sleeping ring; walks follow the next links.
    eCollisionPair* GetFirstPair() const { return m_pAwakePairs; }
    eCollisionPair* GetFirstSleepingPair() const { return m_pSleepingPairs; }

    int GetNumBodies() const { return m_nBodies; }
    // False when the tree's or the pairs' store could not be allocated.
    bool HasStores() const { return m_allocator.HasStore() && m_tree.HasAllocator() && m_pairs.HasStore(); }
    eDynamicAABBTree<eRigidBodyState>* GetAABBTree() { return &m_tree; }
    const eDynamicAABBTreeAllocator<eRigidBodyState>& GetNodeAllocator() const { return m_allocator; }
    const eCollisionPairSet& GetPairSet() const { return m_pairs; }

private:
    // The stored pair with the candidate's key, its unvisited mark cleared; else, when the
    // candidate may collide, a new pair in its bodies' rings and the ring of their sleep
    // state. Null when it may not or the store is full.
    eCollisionPair* FindOrAddPair(eCollisionPair& candidate);
    // The stored pair with the candidate's key, or null.
    eCollisionPair* FindPair(const eCollisionPair& candidate) const;
    void RemovePair(eCollisionPair* pair);
    // Removes, a batch at a time, the pairs that gather(batch, kGatherBatch) lists, until a
    // round lists fewer than a full batch.
    template <class Gather>
    void RemoveGathered(Gather&& gather);
    void AddStaticPairs(eRigidBodyState* body, const mBox& box);
    void ClearAccumulatedImpulses(eCollisionPair* head);

    eCollisionPair* m_pAwakePairs = nullptr;
    eCollisionPair* m_pSleepingPairs = nullptr;
    eDynamicAABBTreeAllocator<eRigidBodyState> m_allocator;
    eDynamicAABBTree<eRigidBodyState> m_tree;
    eCollisionPairSet m_pairs;
    int m_nBodies = 0;
    std::vector<eRigidBodyState*> m_invalidated; // InvalidateAllPairs' list, kept for its storage
};
