#pragma once

// eSphereCast: a sphere swept along a segment through the world's rooms from a hint room:
// a plain cast keeps the first contact along the segment; with slides it sweeps the
// sphere with the sliding swept handler, so the hit holds the sphere's centre where the
// slide ended. A plain value built on the caller's stack; the cast, its cull bins and its
// handler allocate nothing. Main thread only.

#include "eRuntime/collision/query/eSweptTest.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mSphere.h"

class eContactCollector;
class eRoom;
class eWorld;
struct eContact;

class eSphereCast : public eSweptTest {
public:
    // The sweep from start to end: unit direction (zero for a zero segment) and length.
    eSphereCast(const mVec3& start, const mVec3& end, float radius, unsigned int collisionMask, int slides);

    // Casts the sphere through world; true when it met something, with the record filled
    // (plain: the centre at the contact; sliding: the centre where the slide ended). A
    // zero sweep or a zero radius gives false at once with the record as it was.
    bool Intersect(const eWorld* world, const eRoom* hintRoom);

    int slides; // 0: plain cast; else a sliding sweep
    mVec3 start;
    mVec3 end;
    float radius; // metres
    mSphere startSphere; // centre start, the radius
    mCollideInfo sweep;

private:
    bool IntersectPlain(const eWorld* world, const eRoom* hintRoom);
    bool IntersectSliding(const eWorld* world, const eRoom* hintRoom);
    // The sliding handler's consumer: the first contact of a non-empty list into the hit.
    static void RecordContact(eContactCollector* collector, void* hit, eContact* contacts, int count);
};
