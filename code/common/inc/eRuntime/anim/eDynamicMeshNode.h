#pragma once

// The node hierarchy records of a dynamic mesh (eDynamicMesh): its nodes with their rest
// frames, the bones that skin the mesh to consecutive nodes, and the look-at records that
// let a node turn toward a target. Plain values held in the mesh's arrays; the mesh's
// reader checks their indices against the mesh before anything uses them.

#include "cFoundation/text/cName.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;

// One node: stored as parent, rest position, rest basis, name.
struct eDynamicMeshNode {
    static constexpr unsigned int kStoredSize = 4 + 12 + 36 + 28; // bytes

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    int32_t parent = -1; // node index, below this node's own; -1 for a root
    mBasis restBasis = mBasis::Identity(); // rotation relative to the parent
    mVec3 restPos = mVec3(0.0f, 0.0f, 0.0f); // position relative to the parent, model units
    cName name; // unique within the mesh by convention
};

// One bone: the frame the skinning combines with the world frame of the bone's node.
// Stored as position, basis.
struct eDynamicMeshBone {
    static constexpr unsigned int kStoredSize = 12 + 36; // bytes

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    mBasis basis = mBasis::Identity();
    mVec3 pos = mVec3(0.0f, 0.0f, 0.0f);
};

// One look-at capable node. Stored as name, node, rest position, rest basis, look basis.
struct eDynamicMeshLookAt {
    static constexpr unsigned int kStoredSize = 28 + 4 + 12 + 36 + 36; // bytes

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    cName name; // of the node
    int32_t node = 0; // index of the node the record drives
    mBasis restBasis = mBasis::Identity(); // the node's rest rotation relative to its parent
    mVec3 restPos = mVec3(0.0f, 0.0f, 0.0f); // the node's rest position relative to its parent
    mBasis lookBasis = mBasis::Identity(); // applied before the heading and pitch turn
};
