#include "mAlgebra/mSphere.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <cmath>

mVolume::mContainment mSphere::Contains(const mVec3& p) const
{
    if (IsEmpty() || p.DistanceSquared(GetCenter()) > GetRadiusSquared()) {
        return mContainment_Outside;
    }
    return mContainment_Inside;
}

mVolume::mContainment mSphere::Contains(const mSphere& s) const
{
    if (IsEmpty() || s.IsEmpty()) {
        return mContainment_Outside;
    }
    const float distanceSquared = GetCenter().DistanceSquared(s.GetCenter());
    const float reach = m_radius + s.m_radius;
    if (distanceSquared > reach * reach) {
        return mContainment_Outside;
    }
    const float room = m_radius - s.m_radius;
    return room > 0.0f && distanceSquared <= room * room ? mContainment_Inside : mContainment_Intersecting;
}

mVolume::mContainment mSphere::Contains(const mBox& b) const
{
    if (IsEmpty()) {
        return mContainment_Outside;
    }
    const mVec3 centre = GetCenter();
    const float radiusSquared = GetRadiusSquared();
    float farthestSquared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float c = centre[axis];
        const float toMin = b.min[axis] - c;
        const float toMax = c - b.max[axis];
        float farther;
        if (c < b.min[axis]) {
            if (toMin * toMin > radiusSquared) {
                return mContainment_Outside;
            }
            farther = b.max[axis] - c;
        } else if (c > b.max[axis]) {
            if (toMax * toMax > radiusSquared) {
                return mContainment_Outside;
            }
            farther = c - b.min[axis];
        } else {
            farther = std::fmax(-toMin, -toMax);
        }
        farthestSquared += farther * farther;
    }
    return radiusSquared >= farthestSquared ? mContainment_Inside : mContainment_Intersecting;
}

void mSphere::Clamp(const mVec3& p, mVec3* out) const
{
    constexpr float kInsideSurface = 1e-5f;
    const mVec3 centre = GetCenter();
    mVec3 direction;
    direction.Sub(p, centre);
    if (direction.LengthSquared() <= GetRadiusSquared()) {
        *out = p;
        return;
    }
    direction.Normalize();
    out->AddScaled(centre, direction, m_radius - kInsideSurface);
}

void mSphere::Surround(const mBox& b)
{
    if (b.IsEmpty()) {
        SetEmpty();
        return;
    }
    mVec3 centre;
    b.GetCenter(&centre);
    Set(centre, b.GetRadius());
}

void mSphere::Extend(const mSphere& s)
{
    constexpr float kSameCentre = 1e-5f;
    if (IsEmpty()) {
        *this = s;
        return;
    }
    if (s.IsEmpty()) {
        return;
    }
    const mVec3 centre = GetCenter();
    mVec3 toOther;
    toOther.Sub(s.GetCenter(), centre);
    const float distance = toOther.Length();
    if (m_radius >= s.m_radius + distance) {
        return;
    }
    if (s.m_radius >= m_radius + distance) {
        *this = s;
        return;
    }
    const float radius = (m_radius + distance + s.m_radius) * 0.5f;
    mVec3 newCentre = centre;
    if (distance > kSameCentre) {
        newCentre.AddScaled(toOther, (radius - m_radius) / distance);
    }
    Set(newCentre, radius);
}

void mSphere::Extend(const mBox& b)
{
    mSphere around;
    around.Surround(b);
    Extend(around);
}

void mSphere::Extend(int count, const mVec3* points, int strideBytes)
{
    if (count <= 0) {
        return;
    }
    mBox bounds;
    bounds.SetEmpty();
    bounds.Extend(count, points, strideBytes);
    Extend(bounds);
}

void mSphere::Xform(const mSphere& s, const mOCS& f)
{
    mVec3 centre;
    centre.Xform(s.GetCenter(), f);
    Set(centre, s.m_radius);
}

void mSphere::XformInv(const mSphere& s, const mOCS& f)
{
    mVec3 centre;
    centre.XformInv(s.GetCenter(), f);
    Set(centre, s.m_radius);
}
