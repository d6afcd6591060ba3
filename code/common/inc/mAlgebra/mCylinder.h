#pragma once

// mCylinder: the points within radius of the segment A–B with flat ends, a record that
// placement and debug drawing hand around; it has no tests of its own. A plain value:
// any thread may use distinct values.

#include "mAlgebra/mSegmentVolume.h"

class mCylinder : public mSegmentVolume<mCylinder> {
public:
    using mSegmentVolume::mSegmentVolume;
};

static_assert(sizeof(mCylinder) == 48 && alignof(mCylinder) == 16, "mCylinder is two points and a radius");
