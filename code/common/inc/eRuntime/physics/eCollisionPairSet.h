#pragma once

// eCollisionPairSet: the broadphase's pairs, kept in a red-black tree (cRedBlackTree) ordered by the pair's
// key (eCollisionPair::operator<) whose nodes come from a fixed store made with the set
// ("Broadphase Pairs"): never-used nodes are handed out in array order, then freed ones,
// the last freed first; when none is left no pair is made. A stored pair keeps its address
// until it is removed. Owned by eBroadphase; owns its nodes, not the bodies they name.
// Main thread only.

#include "eRuntime/physics/eCollisionPair.h"

#include <cstdint>
#include <memory>

class eCollisionPairSet {
public:
    // One stored pair: the pair, then the tree's links.
    struct eNode : eCollisionPair {
        eNode* parent = nullptr;
        eNode* child[2] = {nullptr, nullptr}; // left (lesser keys), right
        bool red = false;
    };

    static constexpr const char* kName = "Broadphase Pairs";

    // Room for capacity pairs; none, logged, when they cannot be allocated.
    explicit eCollisionPairSet(int capacity);
    eCollisionPairSet(const eCollisionPairSet&) = delete;
    eCollisionPairSet& operator=(const eCollisionPairSet&) = delete;

    // The stored pair with the candidate's key; null when none.
    eCollisionPair* Find(const eCollisionPair& key) const;
    // A stored copy of a candidate whose key is not in the set yet; null, logged once until
    // a node is freed again, when the store is full.
    eCollisionPair* Insert(const eCollisionPair& candidate);
    // pair is one this set returned; its node goes back to the free list.
    void Remove(eCollisionPair* pair);

    int GetSize() const { return m_nSize; }
    int GetCapacity() const { return m_nCapacity; }
    // False when the pairs' room could not be allocated.
    bool HasStore() const { return m_store != nullptr; }
    // Nodes a further Insert can still take.
    int GetNumFree() const { return m_nCapacity - m_nSize; }

    // The debug check of the tree's order, colours and links: false on the first fault.
    bool IsValid() const;

private:
    eNode* TakeNode();
    // The black height of the subtree, or -1 when it breaks a rule of the tree; ioPrevious
    // is the node before it in order, ioCount the nodes met so far.
    static int CheckSubtree(const eNode* node, const eNode* parent, const eNode** ioPrevious, int* ioCount);

    eNode* m_pRoot = nullptr;
    int m_nSize = 0; // nodes in the tree, which are all the nodes in use
    std::unique_ptr<eNode[]> m_store;
    eNode* m_pFree = nullptr; // linked through the nodes' parent links
    int m_nCapacity;
    int m_nNextUnused = 0; // index of the first node never handed out
    bool m_bFullLogged = false;
};
