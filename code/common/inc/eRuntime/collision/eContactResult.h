#pragma once

// eContactResult: what one feature-pair routine of contact generation writes per contact: a
// point on its first support, one on its second, and the tag. A plain value on the stack.

#include "eRuntime/collision/eContactFeature.h"
#include "mAlgebra/mVec3.h"

struct eContactResult {
    mVec3 pointA;
    mVec3 pointB;
    eContactFeature feature;
};
