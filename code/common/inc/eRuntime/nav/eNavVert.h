#pragma once

// eNavVert: one vertex of a navigation mesh, mesh-local, as three signed 16-bit words in
// units of 1/128 m (about -256 m to +256 m on each axis). Stored as the three words.

#include "mAlgebra/mVec3.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;

struct eNavVert {
    static constexpr unsigned int kStoredSize = 6; // bytes
    static constexpr float s_fNavVertScale = 128.0f; // units per metre
    static constexpr float s_fNavVertInvScale = 0.0078125f; // metres per unit

    eNavVert() = default;
    constexpr eNavVert(int16_t inX, int16_t inY, int16_t inZ) : x(inX), y(inY), z(inZ) {}

    operator mVec3() const { return mVec3(x * s_fNavVertInvScale, y * s_fNavVertInvScale, z * s_fNavVertInvScale); }
    // Each coordinate in units, truncated toward zero and kept in 16 bits (not clamped:
    // the tools keep meshes inside the range).
    void Set(const mVec3& metres);

    bool operator==(const eNavVert&) const = default;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;
};
