/*
 * Counts a triangle's neighbours and saves and restores its record, reading the fields in the
 * order they were written.
 */
#include "eRuntime/nav/eNavTri.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <algorithm>
#include <iterator>

int eNavTri::GetNumNeighbors() const
{
    // kNone and the values above it stand for a side without a neighbour.
    return static_cast<int>(std::count_if(std::begin(neighbors), std::end(neighbors),
                                          [](uint8_t neighbor) { return neighbor < kNone; }));
}

void eNavTri::Write(cWriteBlock& block) const
{
    block.Write(3, verts);
    block.Write(3, neighbors);
    block.Write(flags);
    block.Write(reserved);
}

void eNavTri::Read(cReadBlock& block)
{
    block.Read(3, verts);
    block.Read(3, neighbors);
    block.Read(flags);
    block.Read(reserved);
}
