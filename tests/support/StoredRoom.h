#pragma once

// Rooms' stored forms written by hand, field by field, in every version the reader takes,
// with counts that can be bent: for the room tests and for the fuzz seeds of the old forms
// our writer no longer makes (the counted fluid volumes of versions 2 and 3 among them).

#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/geom/eGeom.h"
#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"

#include "cFoundation/io/cWriteBlock.h"
#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <cstdint>
#include <vector>

// One fluid volume as an old room stores it: a nested block of version 1 to 3 (the tree
// embedded from 3, in its old form before), density, drag and, in version 1, a dropped float.
inline void WriteOldFluidVolume(cWriteBlock& outer, unsigned int version, const eBspTree& tree, float density)
{
    cWriteBlock block(outer.GetFile(), version);
    if (version == 3) {
        block.WriteBase(&tree);
    } else {
        cArray<eBspNode> nodes;
        nodes.SetSize(tree.GetNumNodes(), eBspNode());
        for (int i = 0; i < tree.GetNumNodes(); ++i) {
            nodes[i] = tree.GetNode(i);
        }
        cArray<mPlane> planes;
        planes.SetSize(tree.GetNumPlanes(), mPlane(0, 0, 1, 0));
        for (int i = 0; i < tree.GetNumPlanes(); ++i) {
            planes[i] = tree.GetPlane(i);
        }
        nodes.Write(block);
        planes.Write(block);
    }
    block.Write(density);
    block.Write(0.25f);
    if (version == 1) {
        block.Write(99.0f);
    }
}

// A room block of any version, field by field, as the versions before 4 laid it out. Counts
// and words are as given, sound or not.
struct StoredRoom {
    unsigned int version = eRoom::kVersion;
    uint32_t flags = eRoom::kRoom_IsParent;
    mBox box {mVec3(0, 0, 0), mVec3(10, 10, 4)};
    const eBspTree* tree = nullptr;
    std::vector<const ePortal*> portals;
    std::vector<uint16_t> words;
    const eRoom* childRoom = nullptr; // the child tree: one leaf holding this room
    mOCS frame = mOCS(mVec3(1, 2, 3), mBasis::Identity());
    const eGeomTemplate* modelTemplate = nullptr;
    std::vector<const cBase*> fluidObjects; // the cBaseArray form (versions 1 and 4)
    int oldFluidVolumes = 0; // the counted form (versions 2 and 3), each a copy of tree
    int oldFluidVersion = 3;
    int claimedFluidCount = -1; // written in place of the true count when not negative
    const cBase* lightGrid = nullptr; // from version 3
    const eGeom* model = nullptr;

    void Write(cFile& file) const
    {
        cWriteBlock block(file, version);
        eRoom(nullptr).cObject::Write(file);
        block.Write(flags);
        box.Write(block);
        if (version >= 4) {
            block.WriteBase(tree);
        } else {
            WriteOldTree(block);
        }
        block.Write(int(portals.size()));
        for (const ePortal* portal : portals) {
            cHandleT<ePortal>(portal).Write(block);
        }
        cHandle().Write(block); // the reference
        WriteChildTree(block);
        block.Write(0); // reference list 1
        block.Write(int(words.size()));
        for (const uint16_t word : words) {
            block.Write(word);
        }
        frame.Write(block);
        block.Write(0); // reference list 2
        cHandleT<eGeomTemplate>(modelTemplate).Write(block);
        if (version == 2 || version == 3) {
            block.Write(claimedFluidCount >= 0 ? claimedFluidCount : oldFluidVolumes);
            for (int i = 0; i < oldFluidVolumes; ++i) {
                WriteOldFluidVolume(block, unsigned(oldFluidVersion), *tree, 2.0f);
            }
        } else {
            block.Write(int(fluidObjects.size()));
            for (const cBase* object : fluidObjects) {
                block.WriteBase(object);
            }
        }
        if (version >= 3) {
            block.WriteBase(lightGrid);
        }
        block.Write(model != nullptr);
        if (model != nullptr) {
            block.WriteBase(model);
        }
    }

private:
    void WriteOldTree(cWriteBlock& block) const
    {
        block.Write(tree != nullptr ? tree->GetNumNodes() : 0);
        for (int i = 0; tree != nullptr && i < tree->GetNumNodes(); ++i) {
            tree->GetNode(i).Write(block);
        }
        block.Write(tree != nullptr ? tree->GetNumPlanes() : 0);
        for (int i = 0; tree != nullptr && i < tree->GetNumPlanes(); ++i) {
            tree->GetPlane(i).Write(block);
        }
    }
    void WriteChildTree(cWriteBlock& block) const
    {
        block.Write(childRoom != nullptr ? 1 : 0);
        if (childRoom != nullptr) {
            eRoomTreeNode leaf;
            leaf.countOrChild = 1;
            leaf.boxMax = mVec3(10, 10, 4);
            leaf.Write(block);
        }
        block.Write(childRoom != nullptr ? 1 : 0);
        if (childRoom != nullptr) {
            cHandleT<eRoom>(childRoom).Write(block);
        }
    }
};
