/*
 * Finds nearest points on lines and segments given by their end points. The line versions work on
 * the endless line, while the segment version leaves the limiting to mSegmentNearest.
 */
#include "mAlgebra/mLine.h"

#include "mAlgebra/mSegmentNearest.h"

#include <cmath>

void mLine::FindClosestPointOnLine(const mVec3& a, const mVec3& b, const mVec3& p, mVec3* out)
{
    mVec3 u;
    u.Sub(b, a);
    u.Normalize();
    mVec3 toP;
    toP.Sub(p, a);
    out->AddScaled(a, u, u.Dot(toP));
}

bool mLine::FindClosestPointOnSegment(const mVec3& a, const mVec3& b, const mVec3& p, mVec3* out)
{
    return mSegmentNearest(a, b).Find(p, out);
}

bool mLine::Intersect(const mVec3& a, const mVec3& b, const mVec3& c, const mVec3& d, mVec3* outOnFirst,
                      mVec3* outOnSecond, float* outS, float* outT)
{
    constexpr float kParallel = 1e-5f;
    mVec3 u;
    mVec3 v;
    mVec3 w;
    u.Sub(b, a);
    v.Sub(d, c);
    w.Sub(a, c);
    const float g = v.Dot(v);
    const float h = u.Dot(v);
    const float den = u.Dot(u) * g - h * h;
    if (std::fabs(den) <= kParallel) {
        // Nearly parallel lines have no unique nearest pair; the outputs stay untouched.
        return false;
    }
    // den ≤ |u|²·g up to rounding, so |den| > 1e-5 also keeps g away from 0.
    const float vw = v.Dot(w);
    // Skew lines yield the nearest point on each. s and t are fractions of a to b and c to d,
    // unclamped, so 1.5 lies half a length beyond the end.
    const float s = (h * vw - u.Dot(w) * g) / den;
    const float t = (s * h + vw) / g;
    outOnFirst->AddScaled(a, u, s);
    outOnSecond->AddScaled(c, v, t);
    *outS = s;
    *outT = t;
    return true;
}
