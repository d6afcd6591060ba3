#pragma once

// eDynamicAABBTreeNode: one node of a loose box tree: its bounds, the plane it splits at,
// its three children (0 straddles the plane, 1 lies below it, 2 above) and the ring of the
// objects filed in it. Nodes live in an eDynamicAABBTreeAllocator, which owns them; a node
// owns neither its children nor its objects. Main thread only.

#include "mAlgebra/mBox.h"

#include <cstdint>

template <class T>
struct alignas(64) eDynamicAABBTreeNode {
    static constexpr int kNumChildren = 3;
    static constexpr int kStraddling = 0;
    static constexpr int kBelow = 1;
    static constexpr int kAbove = 2;

    // Empty box, split point 0 on x, no parent, children or objects, neither split nor valid.
    void Reset();
    int CountChildren() const;

    // The first cache line holds what a query reads of every node it tests and pops: the
    // bounds, their validity, whether the node waits to be split, and the children.
    mBox box; // bounds of the objects and children, while boundsValid
    eDynamicAABBTreeNode* children[kNumChildren];
    uint16_t count; // objects in the ring
    uint8_t split;
    uint8_t boundsValid;
    int splitAxis; // 0, 1 or 2 for x, y, z
    T* objects; // head of the ring of objects filed here
    mVec3 splitPoint;
    eDynamicAABBTreeNode* parent;
    eDynamicAABBTreeNode* freeLink; // only while the node is free
};

template <class T>
void eDynamicAABBTreeNode<T>::Reset()
{
    box.SetEmpty();
    splitPoint = mVec3(0.0f);
    splitAxis = 0;
    parent = nullptr;
    freeLink = nullptr;
    for (eDynamicAABBTreeNode*& child : children) {
        child = nullptr;
    }
    objects = nullptr;
    count = 0;
    split = 0;
    boundsValid = 0;
}

template <class T>
int eDynamicAABBTreeNode<T>::CountChildren() const
{
    int n = 0;
    for (const eDynamicAABBTreeNode* child : children) {
        n += child != nullptr ? 1 : 0;
    }
    return n;
}
