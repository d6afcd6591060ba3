/*
 * Saves and restores one path point, with the same field order both ways.
 */
#include "eRuntime/nav/ePathPoint.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

void ePathPoint::Write(cWriteBlock& block) const
{
    pos.Write(block);
    block.Write(roll);
    block.Write(distance);
}

void ePathPoint::Read(cReadBlock& block)
{
    pos.Read(block);
    block.Read(roll);
    block.Read(distance);
    // The negated test also catches NaN, which fails both comparisons.
    if (!(roll >= -180.0f && roll <= 180.0f)) {
        roll = 0.0f;
    }
}
