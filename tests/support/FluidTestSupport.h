#pragma once

// For the tests that need water: a fluid volume's shape that holds everything below z = 0
// of its frame (the back of the plane z = 0 is solid). Main test thread.

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPool.h"
#include "eRuntime/collision/shape/eBspTree.h"
#include "mAlgebra/mPlane.h"

// A tree in the global pool, owned by owner (the fluid volume that takes it).
inline eBspTree* FluidBelowZero(cBase* owner)
{
    eBspTree* const tree = new (cMemPool::GetGlobalPool(), __FILE__, __LINE__) eBspTree(owner);
    cArray<eBspNode> nodes;
    nodes.SetSize(1, eBspNode {});
    cArray<mPlane> planes;
    planes.SetSize(1, mPlane(0.0f, 0.0f, 1.0f, 0.0f));
    tree->SetNodes(nodes, planes);
    return tree;
}
