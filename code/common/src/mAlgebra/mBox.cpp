/*
 * Implements an axis-aligned box held as a min and a max corner. An empty box has its corners
 * inverted, and merging and transforming check for that before using them. To fit a box around
 * points, start with SetEmpty and then call Extend. Limits are inclusive, so touching counts as
 * contact. Both transforms refit an axis-aligned box around the turned one, so repeated use can
 * enlarge it.
 */
#include "mAlgebra/mBox.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mSphere.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cfloat>

// With the limits inverted like this, a running minimum and maximum settle on the first point they
// are given.
void mBox::SetEmpty()
{
    min.Set(FLT_MAX);
    max.Set(-FLT_MAX);
}

void mBox::GetCenter(mVec3* out) const
{
    out->Add(min, max);
    out->Scale(0.5f);
}

void mBox::GetSize(mVec3* out) const
{
    out->Sub(max, min);
}

float mBox::GetRadius() const
{
    mVec3 size;
    GetSize(&size);
    return size.Length() * 0.5f;
}

// Gives the square of GetRadius without a root: a size of (2, 4, 4) halves to (1, 2, 2), giving 9
// for a radius of 3.
float mBox::GetRadiusSq() const
{
    mVec3 halfSize;
    halfSize.Sub(max, min);
    halfSize.Scale(0.5f);
    return halfSize.LengthSquared();
}

// The bits of the index pick max over min: 4 for x, 2 for y, 1 for z, so corner 5 is (max.x,
// min.y, max.z). The triangle table in mCapsule depends on this numbering.
void mBox::GetCorners(mVec3 out[8]) const
{
    for (int i = 0; i < 8; ++i) {
        out[i].Set((i & 4) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 1) ? max.z : min.z);
    }
}

void mBox::GetNearFarCorners(const mPlane& plane, mVec3* outNear, mVec3* outFar) const
{
    __m128 nearLanes;
    __m128 farLanes;
    GetNearFarLanes(plane, &nearLanes, &farLanes);
    *outNear = mVec3(nearLanes);
    *outFar = mVec3(farLanes);
}

void mBox::Extend(const mBox& b)
{
    if (b.IsEmpty()) {
        return;
    }
    if (IsEmpty()) {
        *this = b;
        return;
    }
    min.SetMin(b.min);
    max.SetMax(b.max);
}

// strideBytes runs from the start of one point to the next, so points may sit inside larger
// records. A count of zero leaves the box unchanged.
void mBox::Extend(int count, const mVec3* points, int strideBytes)
{
    const unsigned char* at = reinterpret_cast<const unsigned char*>(points);
    for (int i = 0; i < count; ++i, at += strideBytes) {
        Extend(mVec3(reinterpret_cast<const float*>(at)));
    }
}

void mBox::Grow(const mVec3& v)
{
    Grow(*this, v);
}

// v is applied at both ends, so the size changes by twice v; a negative v shrinks the box and can
// invert it.
void mBox::Grow(const mBox& b, const mVec3& v)
{
    min.Sub(b.min, v);
    max.Add(b.max, v);
}

void mBox::Scale(const mVec3& s)
{
    Scale(*this, s);
}

// Scales about the origin, not the centre, so an off-centre box also moves. Components of s must
// not be negative, or min and max would trade order.
void mBox::Scale(const mBox& b, const mVec3& s)
{
    min.CompMult(b.min, s);
    max.CompMult(b.max, s);
}

void mBox::Surround(const mSphere& s)
{
    if (s.IsEmpty()) {
        SetEmpty();
        return;
    }
    const mVec3 centre = s.GetCenter();
    const mVec3 reach(s.GetRadius());
    min.Sub(centre, reach);
    max.Add(centre, reach);
}

bool mBox::Intersect(const mBox& b) const
{
    return Intersect(b, 0) && Intersect(b, 1) && Intersect(b, 2);
}

// Intervals that only touch still overlap, such as 0 to 1 and 1 to 2.
bool mBox::Intersect(const mBox& b, int axis) const
{
    return !(min[axis] > b.max[axis] || b.min[axis] > max[axis]);
}

mVolume::mContainment mBox::Contains(const mVec3& p) const
{
    for (int axis = 0; axis < 3; ++axis) {
        // Negating the whole test puts a NaN coordinate outside.
        if (!(min[axis] <= p[axis] && p[axis] <= max[axis])) {
            return mContainment_Outside;
        }
    }
    return mContainment_Inside;
}

mVolume::mContainment mBox::Contains(const mSphere& s) const
{
    if (IsEmpty()) {
        return mContainment_Outside;
    }
    const mVec3 centre = s.GetCenter();
    mVec3 nearest;
    Clamp(centre, &nearest);
    const float distanceSquared = nearest.DistanceSquared(centre);
    // Inside means that the sphere's centre lies in the box; the radius is not compared in that
    // case.
    if (distanceSquared == 0.0f) {
        return mContainment_Inside;
    }
    // An empty sphere reaches nothing: its radius squared must not count.
    return !s.IsEmpty() && distanceSquared <= s.GetRadiusSquared() ? mContainment_Intersecting : mContainment_Outside;
}

mVolume::mContainment mBox::Contains(const mBox& b) const
{
    bool within = true;
    for (int axis = 0; axis < 3; ++axis) {
        within = within && min[axis] <= b.min[axis] && b.max[axis] <= max[axis];
    }
    if (within) {
        return mContainment_Inside;
    }
    return Intersect(b) ? mContainment_Intersecting : mContainment_Outside;
}

void mBox::Clamp(const mVec3& p, mVec3* out) const
{
    out->Clamp(p, min, max);
}

void mBox::Xform(const mBox& b, const mOCS& f)
{
    if (b.IsEmpty()) {
        SetEmpty();
        return;
    }
    mVec3 centre;
    b.GetCenter(&centre);
    mVec3 halfSize;
    b.GetSize(&halfSize);
    halfSize.Scale(0.5f);
    centre.Xform(centre, f);
    // Each world axis reaches as far as the rotated half sizes add up along it.
    mVec3 reach = mVec3::Zero();
    for (int i = 0; i < 3; ++i) {
        mVec3 row;
        row.Abs(f.basis[i]);
        // Half sizes of (1, 1, 1) turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x
        // and y, and still 1 along z.
        reach.AddScaled(row, halfSize[i]);
    }
    min.Sub(centre, reach);
    max.Add(centre, reach);
}

void mBox::XformInv(const mBox& b, const mOCS& f)
{
    if (b.IsEmpty()) {
        SetEmpty();
        return;
    }
    mVec3 corners[8];
    b.GetCorners(corners);
    // The corners have been copied out by now, so clearing the box does no harm when b is this
    // same box.
    SetEmpty();
    for (const mVec3& corner : corners) {
        mVec3 local;
        local.XformInv(corner, f);
        Extend(local);
    }
}

void mBox::Write(cWriteBlock& block) const
{
    min.Write(block);
    max.Write(block);
}

void mBox::Read(cReadBlock& block)
{
    min.Read(block);
    max.Read(block);
}
