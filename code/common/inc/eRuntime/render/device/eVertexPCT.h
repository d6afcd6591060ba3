#pragma once

// eVertexPCT: the vertex of the vertex stream and of vertex batches, 32 bytes laid out as
// the device reads them: the position's four floats at 0, the colour word at 16, the
// texture coordinate at 20. A plain value.

#include "mAlgebra/mVec2.h"
#include "mAlgebra/mVec3.h"

#include <cstddef>
#include <cstdint>

struct eVertexPCT {
    // The device reads the pad word as a fourth component; the writers leave it at +0,
    // so programs use only x, y and z.
    mVec3 position;
    uint32_t colour; // eColor word, read by the programs as R8G8B8A8 unorm
    mVec2 uv;
    uint32_t padding; // unused
};

static_assert(sizeof(eVertexPCT) == 32);
static_assert(offsetof(eVertexPCT, position) == 0);
static_assert(offsetof(eVertexPCT, colour) == 16);
static_assert(offsetof(eVertexPCT, uv) == 20);
static_assert(offsetof(eVertexPCT, padding) == 28);
