/*
 * Stores a plane as a normal and an offset m_d, with points p on it where normal·p = m_d, and
 * counts the side where normal·p >= m_d as inside. The containment tests, the transforms and the
 * three-plane intersection work from that one equation. The transforms and Read build the new
 * normal in a local and store it together with its offset through Set.
 */
#include "mAlgebra/mPlane.h"

#include "mAlgebra/mBasis.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mSphere.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

#include <cmath>

void mPlane::Set(const mVec3& a, const mVec3& b, const mVec3& c)
{
    mVec3 normal;
    normal.MakeNormal(a, b, c);
    Set(normal, normal.Dot(a));
}

mVolume::mContainment mPlane::Contains(const mVec3& p) const
{
    return GetNormal().Dot(p) >= m_d ? mContainment_Inside : mContainment_Outside;
}

mVolume::mContainment mPlane::Contains(const mSphere& s) const
{
    if (s.IsEmpty()) {
        return mContainment_Outside;
    }
    // Just the extent along the normal matters: with m_d = 2, centre 5 and radius 3 the lowest
    // reach is 2, which is still inside.
    const float centre = GetNormal().Dot(s.GetCenter());
    const float radius = s.GetRadius();
    if (m_d > centre + radius) {
        return mContainment_Outside;
    }
    return m_d <= centre - radius ? mContainment_Inside : mContainment_Intersecting;
}

mVolume::mContainment mPlane::Contains(const mBox& b) const
{
    if (b.IsEmpty()) {
        return mContainment_Outside;
    }
    mVec3 nearest;
    mVec3 farthest;
    b.GetNearFarCorners(*this, &nearest, &farthest);
    const mVec3 normal = GetNormal();
    if (m_d <= normal.Dot(nearest)) {
        return mContainment_Inside;
    }
    return m_d <= normal.Dot(farthest) ? mContainment_Intersecting : mContainment_Outside;
}

mPlane::mPlaneType mPlane::GetOrientation() const
{
    const float ax = std::fabs(m_normalX);
    const float ay = std::fabs(m_normalY);
    const float az = std::fabs(m_normalZ);
    // Ties go to X before Y before Z, so (0.5, -0.5, 0) is PosX.
    if (ax >= ay && ax >= az) {
        return m_normalX > 0.0f ? mPlaneType_PosX : mPlaneType_NegX;
    }
    if (ay >= az) {
        return m_normalY > 0.0f ? mPlaneType_PosY : mPlaneType_NegY;
    }
    return m_normalZ > 0.0f ? mPlaneType_PosZ : mPlaneType_NegZ;
}

// Adds to the point passed in; for a unit normal, starting from zero gives the plane's point
// nearest the origin.
void mPlane::GetCenter(mVec3* ioPoint) const
{
    ioPoint->AddScaled(GetNormal(), m_d);
}

void mPlane::GetMirrorMatrix(mOCS* outMirror) const
{
    const mVec3 n = GetNormal();
    for (int i = 0; i < 3; ++i) {
        mVec3& row = outMirror->basis[i];
        // Builds the identity minus 2nnᵀ; with the origin 2dn, n = (1, 0, 0) and d = 3 send x to 6
        // - x.
        row.Scale(n, -2.0f * n[i]);
        row[i] += 1.0f;
    }
    outMirror->origin.Scale(n, 2.0f * m_d);
}

void mPlane::Scale(const mVec3& s)
{
    mVec3 normal;
    // Dividing keeps the normal perpendicular to the scaled plane. For n = (1, 0, 0), m_d = 3 and
    // s = 2 the quotient is 0.5 long, so the offset becomes 3 / 0.5 = 6.
    normal.CompDiv(GetNormal(), s);
    const float length = normal.Normalize();
    Set(normal, length != 0.0f ? m_d / length : m_d);
}

void mPlane::Xform(const mPlane& p, const mOCS& f)
{
    mVec3 normal;
    normal.Xform(p.GetNormal(), f.basis);
    Set(normal, p.m_d + f.origin.Dot(normal));
}

void mPlane::XformInv(const mPlane& p, const mOCS& f)
{
    const mVec3 oldNormal = p.GetNormal();
    mVec3 normal;
    normal.XformInv(oldNormal, f.basis);
    // The origin is measured along the normal before rotation, because both belong to the space p
    // comes from.
    Set(normal, p.m_d - f.origin.Dot(oldNormal));
}

bool mPlane::Intersection(const mPlane& a, const mPlane& b, const mPlane& c, mVec3* out)
{
    constexpr float kDependent = 1e-5f;
    const mVec3 na = a.GetNormal();
    const mVec3 nb = b.GetNormal();
    const mVec3 nc = c.GetNormal();
    mVec3 bc;
    bc.Cross(nb, nc);
    const float t = na.Dot(bc);
    // Nearly dependent normals meet in no single point; out is then left untouched.
    if (std::fabs(t) <= kDependent) {
        return false;
    }
    mVec3 ca;
    ca.Cross(nc, na);
    mVec3 ab;
    ab.Cross(na, nb);
    mVec3 point;
    // Cramer's rule: each offset weights the cross product of the other two normals, and t divides
    // the sum.
    point.AddScaled(bc, a.m_d, ca, b.m_d, ab, c.m_d);
    out->Set(point.x / t, point.y / t, point.z / t);
    return true;
}

// Lexicographic by offset, then normal x, y, z, so equal planes are not less than each other.
bool mPlane::operator<(const mPlane& p) const
{
    const float own[4] = { m_d, m_normalX, m_normalY, m_normalZ };
    const float other[4] = { p.m_d, p.m_normalX, p.m_normalY, p.m_normalZ };
    for (int i = 0; i < 3; ++i) {
        if (own[i] < other[i]) {
            return true;
        }
        if (other[i] < own[i]) {
            return false;
        }
    }
    return own[3] < other[3];
}

void mPlane::Write(cWriteBlock& block) const
{
    GetNormal().Write(block);
    block.Write(m_d);
}

void mPlane::Read(cReadBlock& block)
{
    mVec3 normal;
    normal.Read(block);
    float d = 0.0f;
    block.Read(d);
    Set(normal, d);
}
