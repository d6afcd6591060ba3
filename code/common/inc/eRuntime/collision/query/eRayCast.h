#pragma once

// eRayCast: a ray cast through the world's rooms from a hint room; the nearest hit (or, when
// asked, the first one found) fills the hit record. A plain value built on the caller's
// stack. Main thread only.
//
// Small helper type that shares this header:
// - eRayCastWalk: a walk installed in place of the world's own (eRayCastQuery), for
//   callers whose casts meet a world of their own making.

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

    // Casts the ray through world; true on a hit, with the record filled (the nearest, or
    // with stop at first hit the first found). A ray of length exactly 0 gives false at
    // once with the record as it was; a miss leaves the record too.
    bool Intersect(const eWorld* world, const eRoom* hintRoom);

    bool GetStopAtFirstHit() const { return m_bStopAtFirstHit; }

    mRay ray;

private:
    bool m_bStopAtFirstHit;
};

// A walk that runs ray casts in place of the world's own: it leaves the nearest hit (with
// stop at first hit, the first found) in the cast's record. One is installed at a time;
// without one casts walk the world. Main thread only.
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
