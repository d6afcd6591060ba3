#pragma once

// mLine: closest points on infinite lines and segments, each given by two points. Only
// static functions; the type holds nothing.

#include "mAlgebra/mVec3.h"

class mLine {
public:
    mLine() = default;
    mLine(const mLine&) = default;
    // Nothing to assign.
    mLine& operator=(const mLine&) { return *this; }

    // The foot of p on the line through a and b; a when a = b.
    static void FindClosestPointOnLine(const mVec3& a, const mVec3& b, const mVec3& p, mVec3* out);
    // The point of segment a–b nearest p. True when it lies strictly inside the
    // segment, false when it is an end (a when a = b).
    static bool FindClosestPointOnSegment(const mVec3& a, const mVec3& b, const mVec3& p, mVec3* out);
    // The closest points of the lines a + s·(b − a) and c + t·(d − c); s and t are not
    // clamped. False, with nothing written, when the lines count as parallel:
    // |(u·u)(v·v) − (u·v)²| ≤ 1e-5 for u = b − a, v = d − c (an absolute threshold, so
    // very short lines count as parallel too).
    static bool Intersect(const mVec3& a, const mVec3& b, const mVec3& c, const mVec3& d, mVec3* outOnFirst,
                          mVec3* outOnSecond, float* outS, float* outT);
};
