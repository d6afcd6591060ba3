#pragma once

// eAnimationKey: one node's pose as sampling fills it: rotation, position and scale relative
// to the node's parent. A pose is an array of them, one per mesh node in node order, owned by
// whoever poses (the dynamic model's scratch array). A plain value.

#include "mAlgebra/mQuat.h"
#include "mAlgebra/mVec3.h"

struct eAnimationKey {
    mQuat rotation {0.0f, 0.0f, 0.0f, 1.0f};
    mVec3 position {0.0f, 0.0f, 0.0f}; // model units
    mVec3 scale {1.0f, 1.0f, 1.0f};
};
