#pragma once

// The sub-steps shared by the swept-collision tests of spheres and capsules (not a
// public header).

#include "mAlgebra/mVec3.h"

class mCollideHit;

namespace mSweep {

// The fraction s in [0, 1] at which a·s² + b·s + c = 0 first holds along a sweep:
// the smaller root when both are ≥ 0, else the larger (a volume already inside takes
// the moment it leaves). False with no real root, both roots negative, or the chosen
// root beyond 1.
bool Root(float a, float b, float c, float* outS);

// A sphere at centre with radius r moving by move, against the segment e0–e1: the
// first moment its surface touches the segment's interior or ends, measured
// perpendicular to the segment (a sphere already reaching the line takes the later
// root). Fills position, contact (on the segment), normal and distance; the embedded
// flag is left alone. False for a zero-length segment.
bool SphereAgainstSegment(const mVec3& centre, float r, const mVec3& move, const mVec3& e0, const mVec3& e1,
                          mCollideHit* hit);

} // namespace mSweep
