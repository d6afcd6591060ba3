/*
 * Hands out tree nodes from a single array allocated up front. Free nodes form a stack chained
 * through freeLink: Take pops the head and Return pushes onto it, so the node returned last is
 * taken first.
 */
#include "eRuntime/physics/eDynamicAABBTreeAllocator.h"

#include "eRuntime/physics/eRigidBodyState.h"

#include "cFoundation/system/cLog.h"

#include <new>

template <class T>
eDynamicAABBTreeAllocator<T>::eDynamicAABBTreeAllocator(int nodeCount)
    : m_nodes(new (std::nothrow) Node[nodeCount > 0 ? nodeCount : 0]()),
      m_nNodes(nodeCount > 0 ? nodeCount : 0),
      m_pFree(nullptr),
      m_nFree(0)
{
    // A failed allocation leaves an empty pool: the count drops to 0, nothing is chained, and Take
    // returns null.
    if (m_nodes == nullptr) {
        cLogError_("eDynamicAABBTreeAllocator: %d tree nodes cannot be allocated.", m_nNodes);
        m_nNodes = 0;
    }
    for (int i = 0; i < m_nNodes; ++i) {
        Return(&m_nodes[i]);
    }
}

template <class T>
typename eDynamicAABBTreeAllocator<T>::Node* eDynamicAABBTreeAllocator<T>::Take(Node* parent)
{
    Node* const node = m_pFree;
    if (node == nullptr) {
        return nullptr;
    }
    // The link is read before Reset, so the chain survives whatever Reset clears.
    m_pFree = node->freeLink;
    --m_nFree;
    node->Reset();
    node->parent = parent;
    return node;
}

template <class T>
void eDynamicAABBTreeAllocator<T>::Return(Node* node)
{
    node->Reset();
    node->freeLink = m_pFree;
    m_pFree = node;
    ++m_nFree;
}

template class eDynamicAABBTreeAllocator<eRigidBodyState>;
