// ePortal's narrowing of a view frustum to the visible part of its opening.

#include "eRuntime/world/ePortal.h"

#include "mAlgebra/mFrustum.h"
#include "mAlgebra/mPolygonClip.h"

namespace {

constexpr int kMaxClipVertices = 8; // a quad cut by four planes

// Keeps the part of the polygon in front of plane, a vertex on the plane included, in at
// most kMaxClipVertices vertices. Returns the vertex count of out.
int ClipPolygon(const mPlane& plane, const mVec3* in, int count, mVec3* out)
{
    float distance[kMaxClipVertices];
    for (int i = 0; i < count; ++i) {
        distance[i] = plane.Distance(in[i]);
    }
    int kept = 0;
    const auto add = [&](const mVec3& point) {
        if (kept < kMaxClipVertices) {
            out[kept++] = point;
        }
    };
    const auto keep = [&](int k) { add(in[k]); };
    const mVec3 normal = plane.GetNormal();
    const auto cut = [&](int k, int l) { add(mPolygonClip::CutAlongNormal(in[k], in[l], normal, distance[k])); };
    mPolygonClip::Walk(distance, count, mPolygonClip::mTies_Strict, keep, cut);
    return kept;
}

// The side plane through the eye and the edge a, b, facing the opening's centre. The
// winding of the corners alone would face it outward for a right-handed portal frame
// (X along the width, Y the normal, Z the height), and the narrowed frustum would then
// hold nothing.
mPlane SidePlane(const mVec3& eye, const mVec3& a, const mVec3& b, const mVec3& centre)
{
    mVec3 normal;
    normal.MakeNormal(eye, a, b);
    if (normal.Dot(centre) < normal.Dot(eye)) {
        normal.Negate();
    }
    return mPlane(normal, normal.Dot(eye));
}

} // namespace

bool ePortal::Clip(const mVec3& eye, const mFrustum& frustum, bool reverse, mFrustum* out) const
{
    mVec3 buffers[2][kMaxClipVertices];
    int count = kNumCorners;
    for (int i = 0; i < kNumCorners; ++i) {
        buffers[0][i] = m_corners[i];
    }
    int current = 0;
    for (int plane = mFrustum::mFrustumPlane_Left; plane <= mFrustum::mFrustumPlane_Bottom; ++plane) {
        count = ClipPolygon(frustum[plane], buffers[current], count, buffers[1 - current]);
        current = 1 - current;
        if (count < 3) {
            return false;
        }
    }

    // The visible part's bounding rectangle in the portal's plane.
    mVec3 across = m_frame.basis[0];
    if (!reverse) {
        across.Negate();
    }
    const mVec3& up = m_frame.basis[2];
    const mVec3& origin = m_corners[0];
    float minA = 100000.0f, maxA = -100000.0f, minB = 100000.0f, maxB = -100000.0f;
    for (int i = 0; i < count; ++i) {
        mVec3 offset;
        offset.Sub(buffers[current][i], origin);
        const float a = across.Dot(offset);
        const float b = up.Dot(offset);
        minA = a < minA ? a : minA;
        maxA = a > maxA ? a : maxA;
        minB = b < minB ? b : minB;
        maxB = b > maxB ? b : maxB;
    }
    const auto corner = [&](float a, float b) {
        mVec3 point;
        point.AddScaled(origin, 1.0f, across, a, up, b);
        return point;
    };
    const mVec3 c0 = corner(minA, minB);
    const mVec3 c1 = corner(maxA, minB);
    const mVec3 c2 = corner(maxA, maxB);
    const mVec3 c3 = corner(minA, maxB);

    (*out)[mFrustum::mFrustumPlane_Near] = frustum[mFrustum::mFrustumPlane_Near];
    (*out)[mFrustum::mFrustumPlane_Far] = frustum[mFrustum::mFrustumPlane_Far];
    mVec3 centre;
    centre.AddScaled(c0, 0.5f, c2, 0.5f);
    (*out)[mFrustum::mFrustumPlane_Left] = SidePlane(eye, c0, c1, centre);
    (*out)[mFrustum::mFrustumPlane_Top] = SidePlane(eye, c1, c2, centre);
    (*out)[mFrustum::mFrustumPlane_Right] = SidePlane(eye, c2, c3, centre);
    (*out)[mFrustum::mFrustumPlane_Bottom] = SidePlane(eye, c3, c0, centre);
    return true;
}
