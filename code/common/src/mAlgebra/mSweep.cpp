/*
 * Finds when a moving sphere first touches a segment, as a fraction of its move.
 * SphereAgainstSegment reduces the problem to motion perpendicular to the segment, Root solves the
 * resulting quadratic, and the hit is kept only if it falls between the ends.
 */
#include "mSweep.h"

#include "mAlgebra/mEquation.h"

#include <cmath>

namespace mSweep {

bool Root(float a, float b, float c, float* outS)
{
    float r1;
    float r2;
    if (!mSolveQuadratic(a, b, c, &r1, &r2) || (r1 < 0.0f && r2 < 0.0f)) {
        return false;
    }
    // Roots 0.25 and 0.75 give 0.25, the entry; roots -0.5 and 0.25 mean the start lies between
    // them, so the exit at 0.25 is taken.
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
    // Dividing by eSquared makes up for e not being unit length.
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

} // namespace mSweep
