#pragma once

// The unit tables of the round gizmos (not a public header): triangle lists of three
// corners each, wound so that (b - a) x (c - b) points away from the origin, and the
// frame that lays a unit table along a segment. Tables are built once, on first use, on
// the main thread.

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <vector>

namespace eHelperTables {

inline constexpr int kSides = 16; // of every round body and cap

// The winding made to face away from the origin.
void OrientOutward(mVec3* triangle);
// The 2 x kSides triangles of a unit-radius side wall from zLow to zHigh.
void AppendSides(std::vector<mVec3>* ioCorners, float zLow, float zHigh);
// z along a to b (normalised; world z when a and b meet), x and y completed through the
// world X axis, or the Y axis when the segment runs within 1e-5 of X; origin at the
// midpoint.
mOCS SegmentFrame(const mVec3& a, const mVec3& b);
// Each unit corner scaled per axis, moved by offset and carried through frame.
void Place(const std::vector<mVec3>& unit, const mVec3& scale, const mVec3& offset, const mOCS& frame,
    std::vector<mVec3>* ioCorners);

} // namespace eHelperTables
