#pragma once

// mCollideInfo: one straight sweep of a moving volume, from start to end, handed to
// the swept-collision tests (mSphere::Collide, mCapsule::Collide). By convention the
// moving volume is placed at the start (a sphere's centre, a capsule's point A). A
// plain value: any thread may use distinct values.

#include "mAlgebra/mVec3.h"

class mOCS;

class mCollideInfo {
public:
    mVec3 start;
    mVec3 end;
    mVec3 direction;  // unit, or zero for a sweep that does not move
    float length;     // |end − start|

    // Leaves the sweep uninitialised.
    mCollideInfo() = default;
    // Direction and length from the move; a zero move gives the zero direction and
    // length 0.
    mCollideInfo(const mVec3& inStart, const mVec3& inEnd) { Set(inStart, inEnd); }
    // end = start + direction·length; the direction is taken as given.
    mCollideInfo(const mVec3& inStart, const mVec3& inDirection, float inLength) { Set(inStart, inDirection, inLength); }

    void Set(const mVec3& inStart, const mVec3& inEnd);
    void Set(const mVec3& inStart, const mVec3& inDirection, float inLength);

    // Start and end as points, the direction as a direction, into f's parent or out
    // of it; the length stays. info may be this sweep.
    void Xform(const mCollideInfo& info, const mOCS& f);
    void XformInv(const mCollideInfo& info, const mOCS& f);
};
