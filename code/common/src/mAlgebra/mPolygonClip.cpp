/*
 * Finds where a segment from v crosses a plane, given v's signed distance dv and either the normal
 * or w's distance.
 */
#include "mAlgebra/mPolygonClip.h"

mVec3 mPolygonClip::CutAlongNormal(const mVec3& v, const mVec3& w, const mVec3& normal, float dv)
{
    mVec3 step;
    step.Sub(w, v);
    mVec3 point;
    point.AddScaled(v, step, -dv / normal.Dot(step));
    return point;
}

// With dv = 3 and dw = -1 the cut lies 3 / 4 of the way to w.
mVec3 mPolygonClip::CutBetween(const mVec3& v, const mVec3& w, float dv, float dw)
{
    mVec3 step;
    step.Sub(w, v);
    mVec3 point;
    point.AddScaled(v, step, dv / (dv - dw));
    return point;
}
