#include "eRuntime/physics/eCollisionPairSet.h"

#include "cFoundation/system/cLog.h"

#include <cassert>

eCollisionPairSet::eCollisionPairSet(int capacity)
    : m_store(std::make_unique<eNode[]>(capacity > 0 ? capacity : 0)), m_nCapacity(capacity > 0 ? capacity : 0)
{
}

eCollisionPair* eCollisionPairSet::Find(const eCollisionPair& key) const
{
    eNode* node = m_pRoot;
    while (node != nullptr) {
        if (key < *node) {
            node = node->left;
        } else if (*node < key) {
            node = node->right;
        } else {
            return node;
        }
    }
    return nullptr;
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
    static_cast<eCollisionPair&>(*node) = candidate;
    eNode* parent = nullptr;
    eNode** link = &m_pRoot;
    while (*link != nullptr) {
        parent = *link;
        assert(candidate < *parent || *parent < candidate);
        link = candidate < *parent ? &parent->left : &parent->right;
    }
    node->parent = parent;
    node->red = true;
    *link = node;
    FixAfterInsert(node);
    ++m_nSize;
    return node;
}

void eCollisionPairSet::Remove(eCollisionPair* pair)
{
    eNode* const node = static_cast<eNode*>(pair);
    assert(node >= &m_store[0] && node < &m_store[0] + m_nCapacity && "a pair of this set");
    eNode* child = nullptr;
    eNode* childParent = nullptr;
    bool removedRed = node->red;
    if (node->left == nullptr || node->right == nullptr) {
        child = node->left != nullptr ? node->left : node->right;
        childParent = node->parent;
        Replace(node, child);
    } else {
        // The next node in order takes the removed node's place and colour.
        eNode* const next = Minimum(node->right);
        removedRed = next->red;
        child = next->right;
        if (next->parent == node) {
            childParent = next;
        } else {
            childParent = next->parent;
            Replace(next, next->right);
            next->right = node->right;
            next->right->parent = next;
        }
        Replace(node, next);
        next->left = node->left;
        next->left->parent = next;
        next->red = node->red;
    }
    if (!removedRed) {
        FixAfterRemove(child, childParent);
    }
    --m_nSize;
    *node = eNode();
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

void eCollisionPairSet::Replace(eNode* place, eNode* with)
{
    eNode* const parent = place->parent;
    if (parent == nullptr) {
        m_pRoot = with;
    } else if (parent->left == place) {
        parent->left = with;
    } else {
        parent->right = with;
    }
    if (with != nullptr) {
        with->parent = parent;
    }
}

void eCollisionPairSet::RotateLeft(eNode* node)
{
    eNode* const up = node->right;
    node->right = up->left;
    if (up->left != nullptr) {
        up->left->parent = node;
    }
    Replace(node, up);
    up->left = node;
    node->parent = up;
}

void eCollisionPairSet::RotateRight(eNode* node)
{
    eNode* const up = node->left;
    node->left = up->right;
    if (up->right != nullptr) {
        up->right->parent = node;
    }
    Replace(node, up);
    up->right = node;
    node->parent = up;
}

void eCollisionPairSet::FixAfterInsert(eNode* node)
{
    while (IsRed(node->parent)) {
        eNode* parent = node->parent;
        eNode* const grand = parent->parent; // a red node is never the root
        const bool onLeft = parent == grand->left;
        eNode* const uncle = onLeft ? grand->right : grand->left;
        if (IsRed(uncle)) {
            parent->red = false;
            uncle->red = false;
            grand->red = true;
            node = grand;
            continue;
        }
        if (node == (onLeft ? parent->right : parent->left)) {
            node = parent;
            onLeft ? RotateLeft(node) : RotateRight(node);
            parent = node->parent;
        }
        parent->red = false;
        grand->red = true;
        onLeft ? RotateRight(grand) : RotateLeft(grand);
    }
    m_pRoot->red = false;
}

// node (possibly null) carries one black too few; parent is its parent.
void eCollisionPairSet::FixAfterRemove(eNode* node, eNode* parent)
{
    while (node != m_pRoot && !IsRed(node)) {
        const bool onLeft = node == parent->left;
        eNode* sibling = onLeft ? parent->right : parent->left; // never null: it holds the missing black
        if (IsRed(sibling)) {
            sibling->red = false;
            parent->red = true;
            onLeft ? RotateLeft(parent) : RotateRight(parent);
            sibling = onLeft ? parent->right : parent->left;
        }
        eNode* const nearChild = onLeft ? sibling->left : sibling->right;
        eNode* const farChild = onLeft ? sibling->right : sibling->left;
        if (!IsRed(nearChild) && !IsRed(farChild)) {
            sibling->red = true;
            node = parent;
            parent = node->parent;
            continue;
        }
        if (!IsRed(farChild)) {
            nearChild->red = false;
            sibling->red = true;
            onLeft ? RotateRight(sibling) : RotateLeft(sibling);
            sibling = onLeft ? parent->right : parent->left;
        }
        sibling->red = parent->red;
        parent->red = false;
        (onLeft ? sibling->right : sibling->left)->red = false;
        onLeft ? RotateLeft(parent) : RotateRight(parent);
        node = m_pRoot;
    }
    if (node != nullptr) {
        node->red = false;
    }
}

eCollisionPairSet::eNode* eCollisionPairSet::Minimum(eNode* node)
{
    while (node->left != nullptr) {
        node = node->left;
    }
    return node;
}

bool eCollisionPairSet::IsValid() const
{
    if (IsRed(m_pRoot)) {
        return false;
    }
    const eNode* previous = nullptr;
    int count = 0;
    return CheckSubtree(m_pRoot, nullptr, &previous, &count) >= 0 && count == m_nSize;
}

int eCollisionPairSet::CheckSubtree(const eNode* node, const eNode* parent, const eNode** ioPrevious, int* ioCount)
{
    if (node == nullptr) {
        return 0;
    }
    if (node->parent != parent || (node->red && (IsRed(node->left) || IsRed(node->right)))) {
        return -1;
    }
    const int left = CheckSubtree(node->left, node, ioPrevious, ioCount);
    if (left < 0 || (*ioPrevious != nullptr && !(**ioPrevious < *node))) {
        return -1;
    }
    *ioPrevious = node;
    ++*ioCount;
    const int right = CheckSubtree(node->right, node, ioPrevious, ioCount);
    if (right != left) {
        return -1;
    }
    return left + (node->red ? 0 : 1);
}
