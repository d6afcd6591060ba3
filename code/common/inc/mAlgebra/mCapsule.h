#pragma once

// mCapsule: the points within radius of the segment A–B (a cylinder with hemispherical
// ends), the swept volume of characters and the collision shape handed to the sweep
// tests. A plain value: any thread may use distinct values.

#include "mAlgebra/mSegmentVolume.h"

class mCapsule : public mSegmentVolume<mCapsule> {
public:
    using mSegmentVolume::mSegmentVolume;
};

static_assert(sizeof(mCapsule) == 48 && alignof(mCapsule) == 16, "mCapsule is two points and a radius");
