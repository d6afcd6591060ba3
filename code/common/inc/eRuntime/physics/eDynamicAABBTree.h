#pragma once

// eDynamicAABBTree: a loose tree of 3-way nodes that files objects by their boxes and
// finds the objects whose boxes overlap a query box. Nodes split lazily, when a balanced
// walk meets a node of 4 or more objects, and their bounds are recomputed only when a walk
// needs them. Takes its nodes from an eDynamicAABBTreeAllocator it does not own, and owns
// none of its objects. Nothing allocates after the allocator is built. Main thread only.
//
// An object T keeps its own links: GetAABB(mBox*) (recomputing an empty box),
// GetTreeNode/SetTreeNode, and GetTreePrev/GetTreeNext/SetTreeLinks for its node's ring.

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

    // Nodes at which a node splits, and the deepest walk a query keeps track of.
    static constexpr int kSplitCount = 4;
    static constexpr int kQueryStackSize = 256;

    eDynamicAABBTree() = default;
    eDynamicAABBTree(const eDynamicAABBTree&) = delete;
    eDynamicAABBTree& operator=(const eDynamicAABBTree&) = delete;

    void SetAllocator(Allocator* allocator) { m_pAllocator = allocator; }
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

    // Every object other than skip whose box overlaps or lies within box, visited once.
    // Subtrees deeper than the query stack are not visited.
    void Query(const eNodeIterator& start, const mBox& box, const T* skip, eVisitor& visitor);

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

    Node* m_pRoot = nullptr;
    Allocator* m_pAllocator = nullptr;
};
