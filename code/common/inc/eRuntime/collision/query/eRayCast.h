#pragma once

// eRayCast: a ray cast through the world's rooms from a hint room; the nearest hit (or, when
// asked, the first one found) fills the hit record. A plain value built on the caller's
// stack. Main thread only.
//
// Small helper type that shares this header:
// - eRayCastWalk: the walk over the world that runs a cast, installed by what implements it.

#include "eRuntime/collision/query/eSweptTest.h"
#include "mAlgebra/mRay.h"

class eRoom;
class eWorld;

class eRayCast : public eSweptTest {
public:
    // The ray is the caller's to fill.
    eRayCast(unsigned int collisionMask, bool stopAtFirstHit);
    // The segment from start to end: unit direction, length |end − start| (a zero segment
    // keeps the zero direction and length 0).
    eRayCast(const mVec3& start, const mVec3& end, unsigned int collisionMask, bool stopAtFirstHit);

    // Casts the ray; true on a hit, with the record filled. A ray of length exactly 0 gives
    // false at once with the record as it was; so does a world nobody walks yet.
    bool Intersect(const eWorld* world, const eRoom* hintRoom);

    bool GetStopAtFirstHit() const { return m_bStopAtFirstHit; }

    mRay ray;

private:
    bool m_bStopAtFirstHit;
};

// The walk that runs a ray cast over a world: it shortens the ray at each hit and leaves
// the nearest (with stop at first hit, the first found) in the cast's record. One
// implementation is installed at a time; without one a cast meets nothing. Main thread only.
class eRayCastWalk {
public:
    eRayCastWalk() = default;
    eRayCastWalk(const eRayCastWalk&) = delete;
    eRayCastWalk& operator=(const eRayCastWalk&) = delete;

    // True when the cast hit something; its record then holds the hit.
    virtual bool Walk(eRayCast& cast, const eWorld* world, const eRoom* hintRoom) = 0;

    // The walk casts use from now on; null: none. Returns the one before.
    static eRayCastWalk* Install(eRayCastWalk* walk);

protected:
    ~eRayCastWalk() = default;

private:
    friend class eRayCast;

    static eRayCastWalk* s_pWalk;
};
