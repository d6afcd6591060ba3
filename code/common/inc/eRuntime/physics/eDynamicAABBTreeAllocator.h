#pragma once

// eDynamicAABBTreeAllocator: the fixed store of nodes that one eDynamicAABBTree takes its
// nodes from: every node is made when the store is built, and taking or returning one never
// allocates. Owns its nodes. Main thread only.

#include "eRuntime/physics/eDynamicAABBTreeNode.h"

#include <memory>

template <class T>
class eDynamicAABBTreeAllocator {
public:
    using Node = eDynamicAABBTreeNode<T>;

    // nodeCount empty nodes, all free; the last of the array is handed out first. No nodes,
    // logged, when they cannot be allocated.
    explicit eDynamicAABBTreeAllocator(int nodeCount);
    eDynamicAABBTreeAllocator(const eDynamicAABBTreeAllocator&) = delete;
    eDynamicAABBTreeAllocator& operator=(const eDynamicAABBTreeAllocator&) = delete;

    // A free node under parent, with no children and neither split nor valid; null when
    // every node is in use.
    Node* Take(Node* parent);
    // The node becomes empty and free again.
    void Return(Node* node);

    int GetNumNodes() const { return m_nNodes; }
    // False when the nodes could not be allocated.
    bool HasStore() const { return m_nodes != nullptr; }
    int GetNumFree() const { return m_nFree; }

private:
    std::unique_ptr<Node[]> m_nodes;
    int m_nNodes;
    Node* m_pFree;
    int m_nFree;
};
