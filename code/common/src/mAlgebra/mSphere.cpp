#include "mAlgebra/mSphere.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mLine.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mRay.h"
#include "mSweep.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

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

namespace {

// Slack on the reach of embedded contacts and on the box faces, and the approach
// speed below which a triangle counts as passed alongside.
constexpr float kReachSlack = 1e-5f;
constexpr float kFaceSlack = 1e-5f;
constexpr float kMinApproach = 1e-4f;

// Face i of a box, in the order −X, +X, −Y, +Y, −Z, +Z: outward normal n, n·p = d.
mPlane BoxFace(const mBox& box, int face)
{
    const int axis = face / 2;
    mVec3 n(0.0f);
    if (face % 2 == 0) {
        n[axis] = -1.0f;
        return mPlane(n, -box.min[axis]);
    }
    n[axis] = 1.0f;
    return mPlane(n, box.max[axis]);
}

// The box's edges as corner pairs (numbering of mBox::GetCorners).
constexpr int kBoxEdges[12][2] = {
    { 0, 2 }, { 2, 6 }, { 6, 4 }, { 4, 0 }, { 0, 1 }, { 1, 5 }, { 5, 7 }, { 7, 3 }, { 3, 1 }, { 3, 2 }, { 7, 6 }, { 5, 4 },
};

bool WithinGrownBox(const mBox& box, const mVec3& p, float slack)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < box.min[axis] - slack || p[axis] > box.max[axis] + slack) {
            return false;
        }
    }
    return true;
}

// The embedded answer shared by the sweeps: the sphere stays where it is and the
// normal runs from the contact toward its centre.
void SetEmbedded(const mVec3& centre, const mVec3& contact, bool embedded, mCollideHit* hit)
{
    hit->Set(centre, contact, 0.0f, embedded);
}

} // namespace

bool mSphere::Collide(const mCollideInfo& info, const mSphere& other, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    const mVec3 otherCentre = other.GetCenter();
    mVec3 move;
    mVec3 w;
    move.Sub(info.end, centre);
    w.Sub(centre, otherCentre);
    const float approach = move.Dot(w);
    if (approach >= 0.0f) {
        return false;
    }
    const float reach = m_radius + other.m_radius;
    float s = 0.0f;
    const bool embedded = reach * reach >= w.LengthSquared();
    if (!embedded && !mSweep::Root(move.LengthSquared(), 2.0f * approach, w.LengthSquared() - reach * reach, &s)) {
        return false;
    }
    hit->position.AddScaled(centre, move, s);
    hit->normal.Sub(hit->position, otherCentre);
    hit->normal.Normalize();
    hit->contact.AddScaled(otherCentre, hit->normal, other.m_radius);
    hit->distance = embedded ? 0.0f : info.length * s;
    hit->embedded = embedded;
    return true;
}

bool mSphere::Collide(const mCollideInfo& info, const mBox& box, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    const float r = m_radius;
    hit->embedded = false;

    for (int face = 0; face < 6; ++face) {
        const mPlane plane = BoxFace(box, face);
        const mVec3 n = plane.GetNormal();
        const float w = plane.Distance(centre);
        if (w < 0.0f || w - r > info.length) {
            continue;
        }
        if (w <= r + kReachSlack) {
            // Already reaching the face's plane: only an overlap counts; a sphere
            // beside the face is left to the edges and corners.
            mVec3 onFace;
            onFace.AddScaled(centre, n, -w);
            box.Clamp(onFace, &onFace);
            if (centre.Distance(onFace) <= r + kReachSlack) {
                SetEmbedded(centre, onFace, true, hit);
                return true;
            }
            continue;
        }
        const float k = n.Dot(info.direction);
        if (k <= kMinApproach && k != 0.0f) {
            mVec3 leading;
            leading.AddScaled(centre, n, -r);
            const float t = (plane.GetOffset() - n.Dot(leading)) / k;
            if (t >= 0.0f && t <= info.length) {
                mVec3 p;
                p.AddScaled(leading, info.direction, t);
                if (WithinGrownBox(box, p, kFaceSlack)) {
                    mVec3 position;
                    position.AddScaled(p, n, r);
                    hit->Set(position, p, n, t, false);
                    return true;
                }
            }
        }
    }

    mVec3 corners[8];
    box.GetCorners(corners);
    mVec3 move;
    move.Sub(info.end, centre);
    float best = info.length;
    bool found = false;
    for (const auto& edge : kBoxEdges) {
        mCollideHit candidate;
        if (mSweep::SphereAgainstSegment(centre, r, move, corners[edge[1]], corners[edge[0]], &candidate) &&
            candidate.distance < best) {
            *hit = candidate;
            best = candidate.distance;
            found = true;
        }
    }

    mVec3 back;
    back.Negate(info.direction);
    for (const mVec3& corner : corners) {
        const mRay ray(corner, back, info.length);
        mRayVolHit rayHit;
        bool inside;
        const bool touched = ray.Intersect(*this, &rayHit, &inside);
        if (inside) {
            SetEmbedded(centre, corner, false, hit);
            return true;
        }
        if (touched && rayHit.t < best) {
            hit->position.AddScaled(centre, info.direction, rayHit.t);
            hit->contact = corner;
            hit->distance = rayHit.t;
            best = rayHit.t;
            found = true;
        }
    }
    if (!found) {
        return false;
    }
    hit->Set(hit->position, hit->contact, hit->distance, false);
    return true;
}

bool mSphere::Collide(const mCollideInfo& info, const mCapsule& capsule, mCollideHit* hit) const
{
    const mCapsule grown(capsule.a, capsule.b, capsule.radius + m_radius);
    const mRay ray(info.start, info.direction, info.length);
    mRayVolHit rayHit;
    bool inside;
    mVec3 axisPoint;
    if (ray.Intersect(grown, &rayHit, &inside, &axisPoint, false)) {
        mVec3 contact;
        contact.AddScaled(rayHit.point, rayHit.normal, -m_radius);
        hit->Set(rayHit.point, contact, rayHit.normal, rayHit.t, false);
        return true;
    }
    if (!inside || info.start.DistanceSquared(axisPoint) < capsule.radius * capsule.radius) {
        return false;
    }
    const mVec3 centre = GetCenter();
    mVec3 normal;
    normal.Sub(centre, axisPoint);
    normal.Normalize();
    mVec3 contact;
    contact.AddScaled(centre, normal, -m_radius);
    hit->Set(centre, contact, normal, 0.0f, true);
    return true;
}

bool mSphere::Collide(const mCollideInfo& info, const mTriangle& tri, mCollideHit* hit,
                      mTriangle::mTriColPos* outWhere) const
{
    const mVec3 centre = GetCenter();
    const float r = m_radius;
    const mVec3 n = tri.plane.GetNormal();
    hit->embedded = false;
    if (n.Dot(info.direction) >= -kMinApproach) {
        return false;
    }
    const float a = tri.plane.Distance(centre);
    if (a < 0.0f || a - r > info.length) {
        return false;
    }

    if (a <= r + kReachSlack) {
        mVec3 projected;
        projected.AddScaled(centre, n, -a);
        mVec3 closest;
        bool degenerate;
        *outWhere = tri.FindClosestPoint(info.start, projected, &closest, &degenerate);
        if (degenerate || !tri.IsEnabled(*outWhere)) {
            return false;
        }
        if (centre.Distance(closest) <= r + kReachSlack) {
            SetEmbedded(centre, closest, true, hit);
            return true;
        }
    } else {
        mVec3 leading;
        leading.AddScaled(centre, n, -r);
        const mRay ray(leading, info.direction, info.length);
        mRayTriHit faceHit;
        if (ray.Intersect(&tri, 1, false, &faceHit)) {
            mVec3 position;
            position.AddScaled(centre, info.direction, faceHit.t);
            mVec3 contact;
            contact.AddScaled(position, n, -r);
            hit->Set(position, contact, n, faceHit.t, false);
            *outWhere = mTriangle::mTriColPos_Face;
            return true;
        }
    }

    constexpr mTriangle::mTriColPos kEdges[3] = { mTriangle::mTriColPos_Edge01, mTriangle::mTriColPos_Edge12,
                                                  mTriangle::mTriColPos_Edge20 };
    constexpr mTriangle::mTriColPos kVertices[3] = { mTriangle::mTriColPos_Vertex0, mTriangle::mTriColPos_Vertex1,
                                                     mTriangle::mTriColPos_Vertex2 };
    mVec3 move;
    move.Sub(info.end, centre);
    float best = info.length;
    bool found = false;
    for (int k = 0; k < 3; ++k) {
        mCollideHit candidate;
        if (tri.IsEnabled(kEdges[k]) &&
            mSweep::SphereAgainstSegment(centre, r, move, tri.v[(k + 1) % 3], tri.v[k], &candidate) &&
            candidate.distance < best) {
            *hit = candidate;
            hit->embedded = false;
            best = candidate.distance;
            *outWhere = kEdges[k];
            found = true;
        }
    }

    const float radiusSquared = r * r;
    for (int i = 0; i < 3; ++i) {
        if (!tri.IsEnabled(kVertices[i])) {
            continue;
        }
        const mVec3& vertex = tri.v[i];
        mVec3 w;
        w.Sub(centre, vertex);
        const float distanceSquared = w.LengthSquared();
        if (radiusSquared >= distanceSquared) {
            SetEmbedded(centre, vertex, false, hit);
            *outWhere = kVertices[i];
            return true;
        }
        const float k = -w.Dot(info.direction);
        const float missSquared = distanceSquared - k * k;
        if (k < 0.0f || radiusSquared < missSquared) {
            continue;
        }
        const float t = k - std::sqrt(radiusSquared - missSquared);
        if (t <= info.length && t < best) {
            mVec3 position;
            position.AddScaled(centre, info.direction, t);
            hit->Set(position, vertex, t, false);
            best = t;
            *outWhere = kVertices[i];
            found = true;
        }
    }
    return found;
}

bool mSphere::Collide(const mCollideInfo& info, const mVec3& a, const mVec3& b, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    mVec3 move;
    move.Sub(info.end, centre);
    if (!mSweep::SphereAgainstSegment(centre, m_radius, move, b, a, hit)) {
        return false;
    }
    hit->embedded = false;
    return true;
}

bool mSphere::CalcEmbeddedContact(const mSphere& other, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    const mVec3 otherCentre = other.GetCenter();
    const float reach = m_radius + other.m_radius;
    const float distanceSquared = centre.DistanceSquared(otherCentre);
    if (!(reach * reach > distanceSquared)) {
        return false;
    }
    mVec3 normal;
    normal.Sub(centre, otherCentre);
    normal.Normalize();
    mVec3 contact;
    contact.AddScaled(otherCentre, normal, other.m_radius);
    hit->Set(centre, contact, normal, reach - std::sqrt(distanceSquared), true);
    return true;
}

bool mSphere::CalcEmbeddedContact(const mBox& box, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    hit->embedded = false;
    for (int face = 0; face < 6; ++face) {
        const mPlane plane = BoxFace(box, face);
        const float w = plane.Distance(centre);
        if (w < 0.0f || w >= m_radius) {
            continue;
        }
        mVec3 onFace;
        onFace.AddScaled(centre, plane.GetNormal(), -w);
        box.Clamp(onFace, &onFace);
        const float distance = centre.Distance(onFace);
        if (distance < m_radius) {
            hit->Set(centre, onFace, m_radius - distance, true);
            return true;
        }
    }
    return false;
}

bool mSphere::CalcEmbeddedContact(const mCapsule& capsule, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    mVec3 nearest;
    mLine::FindClosestPointOnSegment(capsule.a, capsule.b, centre, &nearest);
    const float distance = nearest.Distance(centre);
    if (!(m_radius + capsule.radius > distance)) {
        return false;
    }
    mVec3 normal;
    normal.Sub(centre, nearest);
    normal.Normalize();
    mVec3 contact;
    contact.AddScaled(centre, normal, -m_radius);
    hit->Set(centre, contact, normal, m_radius + capsule.radius - distance, true);
    return true;
}

bool mSphere::CalcEmbeddedContact(const mTriangle& tri, mCollideHit* hit, mTriangle::mTriColPos* outWhere) const
{
    const mVec3 centre = GetCenter();
    hit->embedded = false;
    const float a = tri.plane.Distance(centre);
    if (a < 0.0f || a >= m_radius) {
        return false;
    }
    mVec3 projected;
    projected.AddScaled(centre, tri.plane.GetNormal(), -a);
    mVec3 closest;
    bool degenerate;
    *outWhere = tri.FindClosestPoint(centre, projected, &closest, &degenerate);
    if (degenerate || !tri.IsEnabled(*outWhere)) {
        return false;
    }
    const float distance = centre.Distance(closest);
    if (distance >= m_radius) {
        return false;
    }
    hit->Set(centre, closest, m_radius - distance, true);
    return true;
}

void mSphere::Write(cWriteBlock& block) const
{
    GetCenter().Write(block);
    block.Write(m_radius);
}

void mSphere::Read(cReadBlock& block)
{
    mVec3 centre;
    centre.Read(block);
    float radius = 0.0f;
    block.Read(radius);
    Set(centre, radius);
}
