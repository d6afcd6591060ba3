#include "mSweep.h"

#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mEquation.h"
#include "mAlgebra/mLine.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"

#include <cmath>

namespace mSweep {

namespace {

// The ray from p back along the sweep, as long as the sweep: the volume moving by
// direction·t touches p when this ray, against the volume where it starts, enters it at t.
mRay ReverseRay(const mCollideInfo& info, const mVec3& p)
{
    mVec3 back;
    back.Negate(info.direction);
    return mRay(p, back, info.length);
}

} // namespace

bool Root(float a, float b, float c, float* outS)
{
    float r1;
    float r2;
    if (!mSolveQuadratic(a, b, c, &r1, &r2) || (r1 < 0.0f && r2 < 0.0f)) {
        return false;
    }
    const float s = (r1 >= 0.0f && r2 >= 0.0f) ? std::fmin(r1, r2) : std::fmax(r1, r2);
    if (s > 1.0f) {
        return false;
    }
    *outS = s;
    return true;
}

bool SphereAgainstSegment(const mVec3& centre, float r, const mVec3& move, const mVec3& e0, const mVec3& e1,
                          mCollideHit* outHit)
{
    mVec3 e;
    e.Sub(e1, e0);
    const float eSquared = e.LengthSquared();
    if (eSquared == 0.0f) {
        return false;
    }
    mVec3 w;
    w.Sub(centre, e0);
    const float moveAlong = move.Dot(e);
    const float wAlong = w.Dot(e);
    mVec3 movePerp;
    mVec3 wPerp;
    movePerp.AddScaled(move, e, -moveAlong / eSquared);
    wPerp.AddScaled(w, e, -wAlong / eSquared);
    float s;
    if (!Root(movePerp.LengthSquared(), 2.0f * wPerp.Dot(movePerp), wPerp.LengthSquared() - r * r, &s)) {
        return false;
    }
    const float u = (moveAlong * s + wAlong) / eSquared;
    if (u < 0.0f || u > 1.0f) {
        return false;
    }
    mVec3 travelled;
    travelled.Scale(move, s);
    outHit->position.Add(centre, travelled);
    outHit->contact.AddScaled(e0, e, u);
    outHit->normal.Sub(outHit->position, outHit->contact);
    outHit->normal.Normalize();
    outHit->distance = travelled.Length();
    outHit->embedded = false;
    return true;
}

bool SphereAgainstPoint(const mSphere& sphere, const mCollideInfo& info, const mVec3& p, mCollideHit* outHit,
                        bool* outInside)
{
    const mVec3 centre = sphere.GetCenter();
    mRayVolHit rayHit;
    if (ReverseRay(info, p).Intersect(sphere, &rayHit, outInside)) {
        mVec3 position;
        position.AddScaled(centre, info.direction, rayHit.t);
        outHit->Set(position, p, rayHit.t, false);
        return true;
    }
    if (*outInside) {
        outHit->Set(centre, p, 0.0f, false);
        return true;
    }
    return false;
}

bool CapsuleAgainstPoint(const mCapsule& capsule, const mCollideInfo& info, const mVec3& p, bool skipEnds,
                         mCollideHit* outHit)
{
    mRayVolHit rayHit;
    bool inside;
    mVec3 axisPoint;
    if (!ReverseRay(info, p).Intersect(capsule, &rayHit, &inside, &axisPoint, skipEnds)) {
        return false;
    }
    const float t = rayHit.t;
    mVec3 movedA;
    mVec3 movedB;
    movedA.AddScaled(capsule.a, info.direction, t);
    movedB.AddScaled(capsule.b, info.direction, t);
    mVec3 nearest;
    mLine::FindClosestPointOnSegment(movedA, movedB, p, &nearest);
    mVec3 normal;
    normal.Sub(nearest, p);
    normal.Normalize();
    outHit->Set(movedA, p, normal, t, false);
    return true;
}

} // namespace mSweep
