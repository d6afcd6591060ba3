/*
 * Keeps collision pairs in a red-black tree whose nodes all come from one array allocated at
 * construction, so inserting allocates nothing. Insert links a node into the tree, and Remove puts
 * it on a free list that a later Insert draws on once the array has been used through. Insert does
 * not look for an equal pair, so callers go through Find first. IsValid checks the links, order,
 * colours and size against each other.
 */
#include "eRuntime/physics/eCollisionPairSet.h"

#include "cFoundation/container/cRedBlackTree.h"
#include "cFoundation/system/cLog.h"

#include <cassert>
#include <new>

eCollisionPairSet::eCollisionPairSet(int capacity)
    : m_store(new (std::nothrow) eNode[capacity > 0 ? capacity : 0]()), m_nCapacity(capacity > 0 ? capacity : 0)
{
    if (m_store == nullptr) {
        cLogError_("eCollisionPairSet: %d pairs cannot be allocated.", m_nCapacity);
        // With capacity 0 the set acts as a full one: Insert returns null and Find meets an empty
        // tree.
        m_nCapacity = 0;
    }
}

eCollisionPair* eCollisionPairSet::Find(const eCollisionPair& key) const
{
    // One comparison a level: descend to the first node not below the key, then check that
    // node once for equality.
    eNode* lowest = nullptr;
    for (eNode* node = m_pRoot; node != nullptr;) {
        if (*node < key) {
            node = node->child[1];
        } else {
            lowest = node;
            node = node->child[0];
        }
    }
    // With 2, 5 and 9 stored, a search for 6 ends with lowest at 9; 6 is below 9, so the result is
    // null.
    return lowest != nullptr && !(key < *lowest) ? lowest : nullptr;
}

eCollisionPair* eCollisionPairSet::Insert(const eCollisionPair& candidate)
{
    eNode* const node = TakeNode();
    if (node == nullptr) {
        if (!m_bFullLogged) {
            cLogWarn_("eCollisionPairSet: all %d nodes of [%s] are in use; new pairs are not made.", m_nCapacity, kName);
            m_bFullLogged = true;
        }
        return nullptr;
    }
    // Assigns only the pair part; the node's links are already null from TakeNode.
    static_cast<eCollisionPair&>(*node) = candidate;
    eNode* parent = nullptr;
    eNode** link = &m_pRoot;
    while (*link != nullptr) {
        parent = *link;
        assert(candidate < *parent || *parent < candidate);
        link = &parent->child[candidate < *parent ? 0 : 1];
    }
    node->parent = parent;
    node->red = true;
    *link = node;
    cRedBlackTree<eNode>::BalanceAfterInsert(&m_pRoot, node);
    ++m_nSize;
    return node;
}

void eCollisionPairSet::Remove(eCollisionPair* pair)
{
    eNode* const node = static_cast<eNode*>(pair);
    assert(node >= &m_store[0] && node < &m_store[0] + m_nCapacity && "a pair of this set");
    cRedBlackTree<eNode>::Remove(&m_pRoot, node);
    --m_nSize;
    *node = eNode();
    // The parent link doubles as the free list's link, so it is set after the reset, which would
    // wipe it.
    node->parent = m_pFree;
    m_pFree = node;
    m_bFullLogged = false;
}

eCollisionPairSet::eNode* eCollisionPairSet::TakeNode()
{
    if (m_nNextUnused < m_nCapacity) {
        return &m_store[m_nNextUnused++];
    }
    eNode* const node = m_pFree;
    if (node != nullptr) {
        m_pFree = node->parent;
        node->parent = nullptr;
    }
    return node;
}

bool eCollisionPairSet::IsValid() const
{
    if (cRedBlackTree<eNode>::IsRed(m_pRoot)) {
        return false;
    }
    const eNode* previous = nullptr;
    int count = 0;
    return CheckSubtree(m_pRoot, nullptr, &previous, &count) >= 0 && count == m_nSize;
}

// Returns the black nodes on each path down from node, or -1 for a broken rule. A black node with
// two red leaves gets 0 from both and returns 1.
int eCollisionPairSet::CheckSubtree(const eNode* node, const eNode* parent, const eNode** ioPrevious, int* ioCount)
{
    if (node == nullptr) {
        return 0;
    }
    using tTree = cRedBlackTree<eNode>;
    if (node->parent != parent || (node->red && (tTree::IsRed(node->child[0]) || tTree::IsRed(node->child[1])))) {
        return -1;
    }
    const int left = CheckSubtree(node->child[0], node, ioPrevious, ioCount);
    if (left < 0 || (*ioPrevious != nullptr && !(**ioPrevious < *node))) {
        return -1;
    }
    *ioPrevious = node;
    ++*ioCount;
    const int right = CheckSubtree(node->child[1], node, ioPrevious, ioCount);
    // Left is not negative here, so this also catches a -1 from the right.
    if (right != left) {
        return -1;
    }
    return left + (node->red ? 0 : 1);
}
