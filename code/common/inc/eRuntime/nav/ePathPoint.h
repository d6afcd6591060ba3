#pragma once

// ePathPoint: one point of a path: its world position, its roll in degrees and the
// distance walked to it from the path's first point. Stored as five floats.

#include "mAlgebra/mVec3.h"

class cReadBlock;
class cWriteBlock;

struct ePathPoint {
    static constexpr unsigned int kStoredSize = 20; // bytes

    void Write(cWriteBlock& block) const;
    // A roll outside [-180, 180], or not a number, reads as 0.
    void Read(cReadBlock& block);

    mVec3 pos {0.0f, 0.0f, 0.0f};
    float roll = 0.0f; // degrees, [-180, 180]
    float distance = 0.0f; // metres from the first point
};
