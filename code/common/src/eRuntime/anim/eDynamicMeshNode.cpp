/*
 * Stores the nodes, bones and look-at records of a dynamic mesh in a block and loads them back.
 * Fields carry no tags, so each Read has to take them in the exact order its Write put them; a
 * change to one side needs the same change to the other.
 */
#include "eRuntime/anim/eDynamicMeshNode.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

void eDynamicMeshNode::Write(cWriteBlock& block) const
{
    block.Write(parent);
    restPos.Write(block);
    restBasis.Write(block);
    name.Write(block);
}

void eDynamicMeshNode::Read(cReadBlock& block)
{
    block.Read(parent);
    restPos.Read(block);
    restBasis.Read(block);
    name.Read(block);
}

void eDynamicMeshBone::Write(cWriteBlock& block) const
{
    pos.Write(block);
    basis.Write(block);
}

void eDynamicMeshBone::Read(cReadBlock& block)
{
    pos.Read(block);
    basis.Read(block);
}

void eDynamicMeshLookAt::Write(cWriteBlock& block) const
{
    // The name leads here, whereas eDynamicMeshNode puts it last.
    name.Write(block);
    block.Write(node);
    restPos.Write(block);
    restBasis.Write(block);
    lookBasis.Write(block);
}

void eDynamicMeshLookAt::Read(cReadBlock& block)
{
    name.Read(block);
    block.Read(node);
    restPos.Read(block);
    restBasis.Read(block);
    lookBasis.Read(block);
}
