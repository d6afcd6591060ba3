/*
 * Tests spheres for containment, grows them around other shapes, and finds where they touch
 * spheres, boxes, capsules, triangles and segments. The Collide overloads sweep the sphere along a
 * move; they mix its own centre with info's start, end, direction and length, so the sphere must
 * stand at info.start. For boxes and triangles the faces are tried first, and the edges and
 * corners are searched for the nearest contact when the faces leave the question open. The
 * CalcEmbeddedContact overloads ignore motion and report how deep the sphere already overlaps.
 * Contacts are written to the caller's hit.
 */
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
    // Spheres that just touch are not outside; they count as intersecting.
    if (distanceSquared > reach * reach) {
        return mContainment_Outside;
    }
    const float room = m_radius - s.m_radius;
    // The sign has to be checked before squaring: radius 1 around a concentric radius 3 gives room
    // -2, whose square would pass as inside. Two identical spheres have room 0 and count as
    // intersecting.
    return room > 0.0f && distanceSquared <= room * room ? mContainment_Inside : mContainment_Intersecting;
}

mVolume::mContainment mSphere::Contains(const mBox& b) const
{
    if (IsEmpty()) {
        return mContainment_Outside;
    }
    const mVec3 centre = GetCenter();
    const float radiusSquared = GetRadiusSquared();
    // Sums, axis by axis, the squared distance to the more distant face, which gives the box's
    // farthest corner. If that corner is in the sphere, the whole box is.
    float farthestSquared = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float c = centre[axis];
        const float toMin = b.min[axis] - c;
        const float toMax = c - b.max[axis];
        float farther;
        if (c < b.min[axis]) {
            // A gap wider than the radius on this axis alone already separates the two.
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
            // Between the faces the larger of the two distances counts: for c = 1 in a box from 0
            // to 4 they are 1 and 3, so 3.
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
    // Stops slightly short of the surface, so that rounding does not easily push the result back
    // outside.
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
    // The sphere is centred on the box and takes the box's own radius.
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
    // This sphere already covers the other one, so nothing changes; the next test handles the
    // reverse case.
    if (m_radius >= s.m_radius + distance) {
        return;
    }
    if (s.m_radius >= m_radius + distance) {
        *this = s;
        return;
    }
    // Half the span from one far side to the other. Radius 1 at 0 and radius 2 at 5 span -1 to 7,
    // so the radius is 4 and the centre moves by 4 - 1 = 3.
    const float radius = (m_radius + distance + s.m_radius) * 0.5f;
    mVec3 newCentre = centre;
    // toOther is not normalized, so the shift divides by the distance; for nearly equal centres
    // that division is avoided and the old centre kept.
    if (distance > kSameCentre) {
        newCentre.AddScaled(toOther, (radius - m_radius) / distance);
    }
    Set(newCentre, radius);
}

// Encloses the sphere around the box, not just its corners, so the result can be larger than the
// box needs. An empty box gives an empty sphere and changes nothing.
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
    // Collecting the points into one box first means the sphere grows once, not point by point.
    mBox bounds;
    bounds.SetEmpty();
    bounds.Extend(count, points, strideBytes);
    Extend(bounds);
}

void mSphere::Xform(const mSphere& s, const mOCS& f)
{
    mVec3 centre;
    centre.Xform(s.GetCenter(), f);
    // The radius is kept as it is, which holds for frames that do not scale.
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
    // Two faces share each axis, even numbers on the minus side: face 3 is axis 1 on the plus
    // side, +Y.
    const int axis = face / 2;
    mVec3 n(0.0f);
    if (face % 2 == 0) {
        n[axis] = -1.0f;
        // The outward normal points to minus, so the offset changes sign too: for min = 2 the
        // plane is -x = -2.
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

// The face of the box on plane that the sphere's leading point sweeps into, within
// the box grown by the slack.
bool SweepIntoBoxFace(const mVec3& centre, float r, const mCollideInfo& info, const mPlane& plane, const mBox& box,
                      mCollideHit* hit)
{
    const mVec3 n = plane.GetNormal();
    const float k = n.Dot(info.direction);
    if (k <= kMinApproach && k != 0.0f) {
        mVec3 leading;
        // The sphere's point nearest the plane, which is the first to reach it.
        leading.AddScaled(centre, n, -r);
        // For the plane x = 2, centre x = 6, radius 1 and direction -x, the leading point is at 5
        // and t = (2 - 5) / -1 = 3.
        const float t = (plane.GetOffset() - n.Dot(leading)) / k;
        mVec3 p;
        p.AddScaled(leading, info.direction, t);
        if (t >= 0.0f && t <= info.length && WithinGrownBox(box, p, kFaceSlack)) {
            mVec3 position;
            // Steps back from the touching point by the radius to get the centre at contact, x = 3
            // in the same example.
            position.AddScaled(p, n, r);
            hit->Set(position, p, n, t, false);
            return true;
        }
    }
    return false;
}

// The box's faces in order, the sweep's answer when one of them gives it: a sphere
// already reaching a face's plane is embedded when it overlaps the face (and is
// otherwise left to the edges and corners); one farther off is met by the face its
// leading point sweeps into.
bool CollideBoxFaces(const mSphere& sphere, const mCollideInfo& info, const mBox& box, mCollideHit* hit)
{
    const mVec3 centre = sphere.GetCenter();
    const float r = sphere.GetRadius();
    for (int face = 0; face < 6; ++face) {
        const mPlane plane = BoxFace(box, face);
        const float w = plane.Distance(centre);
        // Skips faces the centre is behind and faces whose gap is longer than the whole move. A
        // centre strictly inside the box is behind all six, so no face answers for it.
        if (w < 0.0f || w - r > info.length) {
            continue;
        }
        if (w <= r + kReachSlack) {
            mVec3 onFace;
            onFace.AddScaled(centre, plane.GetNormal(), -w);
            // The projection already lies in the face's plane, so clamping slides it to the
            // nearest point of the face itself.
            box.Clamp(onFace, &onFace);
            if (centre.Distance(onFace) <= r + kReachSlack) {
                hit->Set(centre, onFace, 0.0f, true);
                return true;
            }
        } else if (SweepIntoBoxFace(centre, r, info, plane, box, hit)) {
            return true;
        }
    }
    return false;
}

// Where the triangle comes nearest the projection p of a sphere's centre (ref) on its
// plane. A projection that lies on the triangle, its rim included, touches the face,
// which is always enabled: a sphere resting exactly over an edge or a vertex that is
// switched off because coplanar neighbours share it is held by the faces around it
// instead of by none of them.
mTriangle::mTriColPos NearestPlaceOnTriangle(const mTriangle& tri, const mVec3& ref, const mVec3& p, mVec3* outClosest,
                                             bool* outDegenerate)
{
    constexpr float kOnTriangleSquared = 1e-10f; // (1e-5)², the tolerance of matching points
    const mTriangle::mTriColPos where = tri.FindClosestPoint(ref, p, outClosest, outDegenerate);
    if (!*outDegenerate && p.DistanceSquared(*outClosest) <= kOnTriangleSquared) {
        return mTriangle::mTriColPos_Face;
    }
    return where;
}

// The triangle's face, for a sphere at a from its plane: one already in reach of the
// nearest enabled point of the triangle is embedded there (a degenerate triangle, or a
// nearest point that is disabled, answers no contact at all); one farther off is met
// by the face its leading point sweeps into. Everything else is left to the edges and
// vertices.
mSweep::Phase CollideTriangleFace(const mSphere& sphere, const mCollideInfo& info, const mTriangle& tri, float a,
                                  mCollideHit* hit, mTriangle::mTriColPos* outWhere)
{
    const mVec3 centre = sphere.GetCenter();
    const float r = sphere.GetRadius();
    const mVec3 n = tri.plane.GetNormal();
    if (a <= r + kReachSlack) {
        mVec3 projected;
        // a is the centre's distance from the plane, so this drops it straight onto the plane.
        projected.AddScaled(centre, n, -a);
        mVec3 closest;
        bool degenerate;
        *outWhere = NearestPlaceOnTriangle(tri, info.start, projected, &closest, &degenerate);
        if (degenerate || !tri.IsEnabled(*outWhere)) {
            return mSweep::Phase::kNoContact;
        }
        if (centre.Distance(closest) <= r + kReachSlack) {
            hit->Set(centre, closest, 0.0f, true);
            return mSweep::Phase::kContact;
        }
        // The plane is in reach but the triangle is not yet, so the move may still bring the
        // sphere against its rim.
        return mSweep::Phase::kEdgesAndVertices;
    }
    mVec3 leading;
    leading.AddScaled(centre, n, -r);
    // The sweep becomes a one-sided ray from the leading point. Falling straight down from height
    // 5 with radius 1, that point starts at 4, so t = 4 and the centre stops at height 1.
    const mRay ray(leading, info.direction, info.length);
    mRayTriHit faceHit;
    if (!ray.Intersect(&tri, 1, false, &faceHit)) {
        return mSweep::Phase::kEdgesAndVertices;
    }
    mVec3 position;
    position.AddScaled(centre, info.direction, faceHit.t);
    mVec3 contact;
    contact.AddScaled(position, n, -r);
    hit->Set(position, contact, n, faceHit.t, false);
    *outWhere = mTriangle::mTriColPos_Face;
    return mSweep::Phase::kContact;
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
    // w points from the other sphere to this one, so a value of zero or more means moving apart,
    // sideways or not at all. That gives no contact, even when the spheres overlap.
    const float approach = move.Dot(w);
    if (approach >= 0.0f) {
        return false;
    }
    const float reach = m_radius + other.m_radius;
    float s = 0.0f;
    const bool embedded = reach * reach >= w.LengthSquared();
    // Solves |w + s·move| = reach for the fraction s of the move. With w = (-5, 0, 0), move = (10,
    // 0, 0) and reach 2 the entry is s = 0.3, a distance of 3. Embedded spheres skip this and keep
    // s = 0, so the hit stays at the current centre.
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
    hit->embedded = false;
    // A face's answer is final, so the edges and corners are not searched after it.
    if (CollideBoxFaces(*this, info, box, hit)) {
        return true;
    }

    const mVec3 centre = GetCenter();
    mVec3 move;
    move.Sub(info.end, centre);
    // Then the edges and the corners: the nearest contact.
    mVec3 corners[8];
    box.GetCorners(corners);
    mSweep::NearestHit nearest(info.length, hit);
    mCollideHit candidate;
    for (const auto& edge : kBoxEdges) {
        // Each edge fills candidate instead of hit, so that results have to pass through nearest.
        if (mSweep::SphereAgainstSegment(centre, m_radius, move, corners[edge[1]], corners[edge[0]], &candidate)) {
            nearest.Add(candidate);
        }
    }
    for (const mVec3& corner : corners) {
        if (mSweep::SphereAgainstPoint(*this, info, corner, &nearest)) {
            return true;  // the corner lies in the sphere already
        }
    }
    return nearest.HasHit();
}

bool mSphere::Collide(const mCollideInfo& info, const mCapsule& capsule, mCollideHit* hit) const
{
    // Sweeping a sphere against a capsule equals sending its centre as a ray against the capsule
    // grown by the sphere's radius.
    const mCapsule grown(capsule.a, capsule.b, capsule.radius + m_radius);
    const mRay ray(info.start, info.direction, info.length);
    mRayVolHit rayHit;
    bool inside;
    mVec3 axisPoint;
    if (ray.Intersect(grown, &rayHit, &inside, &axisPoint, false)) {
        mVec3 contact;
        // The ray's hit point is the centre at contact; the touching point lies one radius back
        // along the normal.
        contact.AddScaled(rayHit.point, rayHit.normal, -m_radius);
        hit->Set(rayHit.point, contact, rayHit.normal, rayHit.t, false);
        return true;
    }
    // The ray also returns false for a start inside the grown capsule. That counts as embedded
    // unless the centre is within the capsule's own radius: with radii 1 (capsule) and 0.5, an
    // axis distance of 1.2 is a contact and 0.8 is not.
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
    hit->embedded = false;
    // Triangles are one-sided: the move has to run against the normal by more than the minimum
    // approach.
    if (tri.plane.GetNormal().Dot(info.direction) >= -kMinApproach) {
        return false;
    }
    const float a = tri.plane.Distance(GetCenter());
    // The centre is behind the plane, or the gap to the plane is longer than the move.
    if (a < 0.0f || a - m_radius > info.length) {
        return false;
    }
    const mSweep::Phase face = CollideTriangleFace(*this, info, tri, a, hit, outWhere);
    // Contact and no contact both end the test here; the third phase goes on to the edges and
    // vertices.
    if (face != mSweep::Phase::kEdgesAndVertices) {
        return face == mSweep::Phase::kContact;
    }

    // Then the enabled edges and vertices: the nearest contact.
    const mVec3 centre = GetCenter();
    mVec3 move;
    move.Sub(info.end, centre);
    mSweep::NearestHit nearest(info.length, hit, outWhere);
    mCollideHit candidate;
    for (int k = 0; k < 3; ++k) {
        // Edge k runs from corner k to the next one, with the modulo closing edge 2 back to corner
        // 0. Switched-off edges are passed over.
        if (tri.IsEnabled(mSweep::kEdges[k]) &&
            mSweep::SphereAgainstSegment(centre, m_radius, move, tri.v[(k + 1) % 3], tri.v[k], &candidate)) {
            // The edge's place goes along with the candidate, so that outWhere can match the
            // contact that is kept.
            nearest.Add(candidate, mSweep::kEdges[k]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (tri.IsEnabled(mSweep::kVertices[i]) &&
            mSweep::SphereAgainstPoint(*this, info, tri.v[i], &nearest, mSweep::kVertices[i])) {
            return true;  // the vertex lies in the sphere already
        }
    }
    return nearest.HasHit();
}

// A lone segment has no rivals for the nearest contact, so the result goes straight into hit.
bool mSphere::Collide(const mCollideInfo& info, const mVec3& a, const mVec3& b, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    mVec3 move;
    move.Sub(info.end, centre);
    return mSweep::SphereAgainstSegment(centre, m_radius, move, b, a, hit);
}

bool mSphere::CalcEmbeddedContact(const mSphere& other, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    const mVec3 otherCentre = other.GetCenter();
    const float reach = m_radius + other.m_radius;
    const float distanceSquared = centre.DistanceSquared(otherCentre);
    // Strict, so spheres that just touch are not embedded; written as a negation, it also turns
    // away NaN.
    if (!(reach * reach > distanceSquared)) {
        return false;
    }
    mVec3 normal;
    normal.Sub(centre, otherCentre);
    normal.Normalize();
    mVec3 contact;
    contact.AddScaled(otherCentre, normal, other.m_radius);
    // For embedded contacts in these overloads the distance slot holds the depth: radii 2 and 1
    // with centres 2.5 apart give 0.5. The sweeps store 0 there.
    hit->Set(centre, contact, normal, reach - std::sqrt(distanceSquared), true);
    return true;
}

bool mSphere::CalcEmbeddedContact(const mBox& box, mCollideHit* hit) const
{
    const mVec3 centre = GetCenter();
    hit->embedded = false;
    // The first face in order that the sphere overlaps decides, even if a later one is overlapped
    // more deeply. A centre strictly inside the box is behind each face and gets no contact.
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
    // Measured from the nearest point of the axis, the capsule acts like a sphere of its radius.
    mLine::FindClosestPointOnSegment(capsule.a, capsule.b, centre, &nearest);
    const float distance = nearest.Distance(centre);
    if (!(m_radius + capsule.radius > distance)) {
        return false;
    }
    mVec3 normal;
    normal.Sub(centre, nearest);
    normal.Normalize();
    mVec3 contact;
    // The contact lies on this sphere's surface, whereas the sphere overload puts it on the other
    // sphere's.
    contact.AddScaled(centre, normal, -m_radius);
    // Radii 1 and 0.5 at an axis distance of 1.2 give a depth of 0.3.
    hit->Set(centre, contact, normal, m_radius + capsule.radius - distance, true);
    return true;
}

bool mSphere::CalcEmbeddedContact(const mTriangle& tri, mCollideHit* hit, mTriangle::mTriColPos* outWhere) const
{
    const mVec3 centre = GetCenter();
    hit->embedded = false;
    const float a = tri.plane.Distance(centre);
    // Nothing is reported from behind the plane, nor when the plane itself is out of reach.
    if (a < 0.0f || a >= m_radius) {
        return false;
    }
    mVec3 projected;
    projected.AddScaled(centre, tri.plane.GetNormal(), -a);
    mVec3 closest;
    bool degenerate;
    *outWhere = NearestPlaceOnTriangle(tri, centre, projected, &closest, &degenerate);
    // A nearest place that is switched off ends the test; the other edges and vertices are not
    // tried instead.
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

// Takes centre and radius in the order Write puts them out and stores both through one Set.
void mSphere::Read(cReadBlock& block)
{
    mVec3 centre;
    centre.Read(block);
    float radius = 0.0f;
    block.Read(radius);
    Set(centre, radius);
}
