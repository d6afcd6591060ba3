#pragma once

// mBox: an axis-aligned box given by its min and max corners. It is empty when min >
// max on all three axes (SetEmpty makes the empty box that any Extend replaces); a box
// inverted on only one or two axes is not empty. A plain value: any thread may use
// distinct values.

#include "mAlgebra/mPlane.h"
#include "mAlgebra/mVec3.h"
#include "mAlgebra/mVolume.h"

#include <xmmintrin.h>

class cReadBlock;
class cWriteBlock;
class mOCS;
class mSphere;

class mBox : public mVolume {
public:
    mVec3 min;
    mVec3 max;

    // Leaves the corners uninitialised.
    mBox() = default;
    constexpr mBox(const mVec3& inMin, const mVec3& inMax) : min(inMin), max(inMax) {}

    void Set(const mBox& b) { *this = b; }
    void Set(const mVec3& inMin, const mVec3& inMax) { *this = mBox(inMin, inMax); }
    // Axis 0, 1 or 2 (x, y, z); no bounds check.
    float GetMin(int axis) const { return min[axis]; }
    float GetMax(int axis) const { return max[axis]; }

    bool IsEmpty() const { return min.x > max.x && min.y > max.y && min.z > max.z; }
    // min (3.40282347e38, same, same), max the negated values.
    void SetEmpty();

    // Exact, six values.
    bool operator==(const mBox& b) const { return min == b.min && max == b.max; }
    bool operator!=(const mBox& b) const { return !(*this == b); }

    // The stored form inside the owner's block: min, then max.
    static constexpr unsigned int kStoredSize = 2 * mVec3::kStoredSize; // bytes
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    // (min + max)/2, max − min, |max − min|/2 and its square.
    void GetCenter(mVec3* out) const;
    void GetSize(mVec3* out) const;
    float GetRadius() const;
    float GetRadiusSq() const;
    // Corner i takes max.x when i has bit 4, max.y with bit 2, max.z with bit 1, else
    // the min coordinate: corner 0 is min, corner 7 is max.
    void GetCorners(mVec3 out[8]) const;
    // The corners nearest and farthest along the plane's normal: per axis, min is near
    // where the normal component is ≥ 0, max where it is negative.
    void GetNearFarCorners(const mPlane& plane, mVec3* outNear, mVec3* outFar) const;
    // The same corners as lanes (x, y, z, 0), for culling loops that keep them in
    // registers.
    inline void GetNearFarLanes(const mPlane& plane, __m128* outNear, __m128* outFar) const;

    // The union with a point. Emptiness is not checked, so an emptied box simply takes
    // the point.
    void Extend(const mVec3& p)
    {
        min.SetMin(p);
        max.SetMax(p);
    }
    // The union with b: nothing for an empty b, a copy of b when this box is empty.
    void Extend(const mBox& b);
    // Extends by count points, strideBytes apart from points (read as three floats, so
    // packed vertex arrays do not need 16-byte alignment); nothing for count ≤ 0.
    void Extend(int count, const mVec3* points, int strideBytes);
    // min −= v, max += v; and this = b grown by v.
    void Grow(const mVec3& v);
    void Grow(const mBox& b, const mVec3& v);
    // min and max multiplied by s component by component, about the origin; and this =
    // b scaled.
    void Scale(const mVec3& s);
    void Scale(const mBox& b, const mVec3& s);
    // centre ± radius; the empty box for an empty sphere.
    void Surround(const mSphere& s);

    // False when on some axis one box's min exceeds the other's max: touching boxes
    // intersect. The second form tests one axis (0, 1, 2).
    bool Intersect(const mBox& b) const;
    bool Intersect(const mBox& b, int axis) const;
    // Inside when min ≤ p ≤ max on every axis (bounds included), else outside.
    mContainment Contains(const mVec3& p) const;
    // Outside for an empty box. Inside when the sphere's centre lies in the box (the
    // radius is not considered: a culling answer, not a geometric one); intersecting
    // when the surface of a sphere that is not empty reaches the box; else outside.
    mContainment Contains(const mSphere& s) const;
    // Inside when b lies within this box (bounds included); outside when they lie
    // apart on some axis; else intersecting.
    mContainment Contains(const mBox& b) const;
    // p raised to min and then lowered to max, per component.
    void Clamp(const mVec3& p, mVec3* out) const;

    // The tight axis-aligned bounds in f's parent of b as placed by f, and the bounds in
    // f of the parent-space box b. An empty box stays empty. b may be this box.
    void Xform(const mBox& b, const mOCS& f);
    void XformInv(const mBox& b, const mOCS& f);
};

inline void mBox::GetNearFarLanes(const mPlane& plane, __m128* outNear, __m128* outFar) const
{
    // Lanes set where the normal component is ≥ 0; NaN counts as negative, as a failed
    // comparison does.
    const __m128 facing = _mm_cmpge_ps(plane.Lanes(), _mm_setzero_ps());
    const __m128 lo = min.Lanes();
    const __m128 hi = max.Lanes();
    *outNear = _mm_or_ps(_mm_and_ps(facing, lo), _mm_andnot_ps(facing, hi));
    *outFar = _mm_or_ps(_mm_and_ps(facing, hi), _mm_andnot_ps(facing, lo));
}

static_assert(sizeof(mBox) == 32 && alignof(mBox) == 16, "mBox is two 128-bit corners");
