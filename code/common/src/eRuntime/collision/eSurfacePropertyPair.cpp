/*
 * Stores a pair's contact values in one fixed order, which writing and reading must share.
 */
#include "eRuntime/collision/eSurfacePropertyPair.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

void eSurfacePropertyPair::Write(cWriteBlock& block) const
{
    block.Write(restitution);
    block.Write(friction);
    block.Write(rollingFriction);
    block.Write(minContactRadius);
}

void eSurfacePropertyPair::Read(cReadBlock& block)
{
    ReadWithoutRadius(block);
    block.Read(minContactRadius);
}

// Serves blocks from before version 2; minContactRadius keeps the value it had.
void eSurfacePropertyPair::ReadWithoutRadius(cReadBlock& block)
{
    block.Read(restitution);
    block.Read(friction);
    block.Read(rollingFriction);
}
