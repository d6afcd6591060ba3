#pragma once

// eDynamicAABBTree: a loose tree of 3-way nodes that files objects by their boxes and
// finds the objects whose boxes overlap a query box. Nodes split lazily, when a balanced
// walk meets a node of 4 or more objects, and their bounds are recomputed only when a walk
// needs them. Takes its nodes from an eDynamicAABBTreeAllocator it does not own, and owns
// none of its objects. Nothing allocates after the allocator is built. Main thread only.
//
// An object T keeps its own links: GetAABB(mBox*) (recomputing an empty box),
// GetTreeNode/SetTreeNode, GetTreeNext, and TreeRing, the cRing of its node's objects.

#include "eRuntime/physics/eDynamicAABBTreeAllocator.h"

template <class T>
class eDynamicAABBTree {
public:
    using Node = eDynamicAABBTreeNode<T>;
    using Allocator = eDynamicAABBTreeAllocator<T>;

    // Where a walk starts; a balanced walk splits the crowded unsplit nodes it meets.
    struct eNodeIterator {
        Node* node;
        Allocator* allocator;
        bool balance;
    };

    // Receives the objects a query finds.
    class eVisitor {
    public:
        virtual void Visit(T* object) = 0;

    protected:
        ~eVisitor() = default;
    };
    // Receives the nodes a walk meets.
    class eNodeVisitor {
    public:
        virtual void VisitNode(Node* node, int depth) = 0; // the start at depth 0

    protected:
        ~eNodeVisitor() = default;
    };

    // Objects at which a node splits.
    static constexpr int kSplitCount = 4;

    eDynamicAABBTree() = default;
    eDynamicAABBTree(const eDynamicAABBTree&) = delete;
    eDynamicAABBTree& operator=(const eDynamicAABBTree&) = delete;

    // Also sizes the walks' stack to the allocator's nodes: a walk pushes each node at most
    // once, so no walk can outgrow it, and none allocates. When the stack cannot be
    // allocated (logged), the tree keeps no allocator and files nothing.
    void SetAllocator(Allocator* allocator);
    bool HasAllocator() const { return m_pAllocator != nullptr; }
    Node* GetRootNode() const { return m_pRoot; }
    eNodeIterator Root() const { return {m_pRoot, nullptr, false}; }
    eNodeIterator BalancedRoot() const { return {m_pRoot, m_pAllocator, true}; }

    // Files the object: in the root's ring, or with place in the node its box descends to,
    // growing the valid bounds on the way up. Nothing when no root can be taken.
    void AddObject(T* object, bool place);
    // Unfiles the object; with collapse its node and emptied ancestors fold away.
    void RemoveObject(T* object, bool collapse);
    // Refiles an object whose box changed.
    void UpdateObject(T* object);

    // Every object other than skip whose box overlaps or lies within box (touching counts),
    // visited once. A visitor must not change the tree nor start another walk of it.
    void Query(const eNodeIterator& start, const mBox& box, const T* skip, eVisitor& visitor);
    // Every node below start, start first, with its depth below start; a balanced walk
    // splits a crowded node after its visit, before its children are read. The same rules
    // for the visitor.
    void Walk(const eNodeIterator& start, eNodeVisitor& visitor);
    // The node's bounds, recomputed first when they are not valid.
    static const mBox& GetValidBounds(Node* node);

    // Every object moves to the root's ring, then every other node returns to the allocator:
    // the tree restarts from a known shape.
    void Flatten();

private:
    static void LinkObject(Node* node, T* object);
    static void UnlinkObject(Node* node, T* object);
    static void MoveObjects(Node* from, Node* to);
    static void InvalidateUpwards(Node* node);
    static void GrowValidUpwards(Node* node, const mBox& box);
    static void UpdateBounds(Node* node);
    // A child index for box under a split node with valid bounds, or -1 to stay.
    static int ClassifyAgainstSplit(const Node* node, const mBox& box);

    Node* TakeChild(Node* node, int child);
    Node* Descend(Node* start, const mBox& box);
    void Split(Node* node);
    void Collapse(Node* node);
    // Takes a node with a parent out of the parent's slots and returns it to the allocator.
    void ReturnChild(Node* node);
    void MoveToRoot(Node* node);
    void RemoveAllChildren(Node* node);

    bool NeedsSplit(const eNodeIterator& start, const Node* node) const
    {
        return start.balance && node->split == 0 && node->count >= kSplitCount;
    }

    // Where a node's bounds lie against a query box; kUntested until the node is tested.
    enum eQueryState { kUntested, kApart, kOverlapping, kInside };
    // The node's bounds (recomputed when not valid) against box.
    static int ClassifyAgainstQuery(Node* node, const mBox& box);

    // A node waiting in a walk: its query state, or its depth in a plain walk.
    struct eWalkEntry {
        Node* node;
        int state;
    };
    // Starts a walk at start (marking the tree as walked); false when there is nothing to walk.
    bool BeginWalk(const eNodeIterator& start, int state, int* outDepth);
    void PushChildren(const Node* node, int state, int* ioDepth);

    Node* m_pRoot = nullptr;
    Allocator* m_pAllocator = nullptr;
    std::unique_ptr<eWalkEntry[]> m_walkStack; // one entry per node of the allocator
    int m_nWalkCapacity = 0;
    bool m_bWalking = false;
};
