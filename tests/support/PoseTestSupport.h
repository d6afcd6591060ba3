#pragma once

// Frames for tests that place shapes, bodies and models: at a point with the world's axes,
// or with the local z axis along world x.

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

inline mOCS AtPoint(float x, float y, float z)
{
    return mOCS(mVec3(x, y, z), mBasis::Identity());
}

// A capsule frame whose axis (its z row) runs along world x.
inline mOCS AlongX(float x, float y, float z)
{
    return mOCS(mVec3(x, y, z), mBasis(mVec3(0, 0, -1), mVec3(0, 1, 0), mVec3(1, 0, 0)));
}
