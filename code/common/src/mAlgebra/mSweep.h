#pragma once

// The sub-steps shared by the ray tests and the swept-collision tests of spheres and
// capsules (not a public header). A sweep reads as phases, faces, then edges, then
// vertices: a face phase answers at once or hands on (Phase); the later phases offer
// every contact they find to a NearestHit; and a point that the volume runs into is
// found by the reverse ray, cast from the point back along the sweep against the
// volume where it starts.

#include "mAlgebra/mCapsule.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mLine.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"
#include "mAlgebra/mTriangle.h"
#include "mAlgebra/mVec3.h"

#include <cmath>

// Internal to the library: kept out of its exported symbols, so that the calls from its
// other files are direct.
namespace [[gnu::visibility("hidden")]] mSweep {

// A triangle's edges V0–V1, V1–V2, V2–V0 and its vertices V0, V1, V2, in the order
// the sweeps offer them: of equal distances the first stays.
inline constexpr mTriangle::mTriColPos kEdges[3] = { mTriangle::mTriColPos_Edge01, mTriangle::mTriColPos_Edge12,
                                                     mTriangle::mTriColPos_Edge20 };
inline constexpr mTriangle::mTriColPos kVertices[3] = { mTriangle::mTriColPos_Vertex0, mTriangle::mTriColPos_Vertex1,
                                                        mTriangle::mTriColPos_Vertex2 };

// What the face phase of a triangle sweep decided: the sweep's answer (a contact, or
// none at all), or nothing yet, which leaves it to the edges and vertices.
enum class Phase { kContact, kNoContact, kEdgesAndVertices };

// NearestHit: the nearest of the contacts a sweep's phases offer, kept in the caller's
// record together with its triangle position when the caller reports one. A contact
// is taken only strictly before the nearest so far, which starts at the limit (the
// sweep's length), so of equal distances the one offered first stays.
class NearestHit {
public:
    // outWhere may be null for a sweep that reports no position.
    NearestHit(float limit, mCollideHit* outHit, mTriangle::mTriColPos* outWhere = nullptr)
        : m_hit(outHit), m_where(outWhere), m_limit(limit)
    {
    }

    // Whether a contact at distance would be taken: lets a phase skip forming one
    // that would not.
    bool IsNearer(float distance) const { return distance < m_limit; }

    // True when the candidate was nearer than everything before and is now kept.
    bool Add(const mCollideHit& candidate, mTriangle::mTriColPos where = mTriangle::mTriColPos_None)
    {
        if (!IsNearer(candidate.distance)) {
            return false;
        }
        Take(candidate, where);
        return true;
    }

    // Keeps the candidate whatever its distance (the contact of a sub-sweep that bounds
    // itself); later candidates must come strictly before it.
    void Take(const mCollideHit& candidate, mTriangle::mTriColPos where = mTriangle::mTriColPos_None)
    {
        *m_hit = candidate;
        if (m_where != nullptr) {
            *m_where = where;
        }
        m_limit = candidate.distance;
        m_found = true;
    }

    bool HasHit() const { return m_found; }

private:
    mCollideHit* m_hit;
    mTriangle::mTriColPos* m_where;
    float m_limit;  // a candidate must come strictly before it
    bool m_found = false;
};

// The entry parameter of the ray into the sphere around centre with radiusSquared,
// for an origin outside it: false when the ray points away or passes by.
inline bool EnterSphere(const mRay& ray, const mVec3& centre, float radiusSquared, float* outT)
{
    mVec3 w;
    w.Sub(centre, ray.origin);
    const float d = ray.direction.Dot(w);
    const float missSquared = w.LengthSquared() - d * d;
    if (d < 0.0f || radiusSquared < missSquared) {
        return false;
    }
    *outT = d - std::sqrt(radiusSquared - missSquared);
    return true;
}

// The entry parameter of the ray into the side of the tube of radius r around the
// segment from a along the unit axis for axisLength, for an origin outside it, and how
// far along the axis the entry lies. False when the ray's line passes farther than r
// from the axis line, when the entry lies behind the origin, and when it does not lie
// strictly between the segment's ends (the end spheres answer there).
inline bool EnterTube(const mRay& ray, const mVec3& a, const mVec3& axis, float axisLength, float r, float* outT,
                      float* outAlong)
{
    // |direction × axis| is also the speed at which the ray crosses the tube's
    // cross-section, which turns the half chord into a ray parameter; a zero square
    // (parallel, or too small to square) gives no entry.
    mVec3 n;
    n.Cross(ray.direction, axis);
    const float nSquared = n.LengthSquared();
    if (!(nSquared > 0.0f)) {
        return false;
    }
    mVec3 fromA;
    fromA.Sub(ray.origin, a);
    const float nLength = std::sqrt(nSquared);
    const float lineDistance = std::fabs(n.Dot(fromA)) / nLength;
    if (!(lineDistance <= r)) {
        return false;
    }
    mVec3 axisCrossW;
    axisCrossW.Cross(axis, fromA);
    const float closest = axisCrossW.Dot(n) / nSquared;
    const float halfChord = std::sqrt(std::fmax(0.0f, r * r - lineDistance * lineDistance)) / nLength;
    const float t = closest - halfChord;
    if (!(t > 0.0f)) {
        return false;
    }
    mVec3 p;
    ray.GetPointOn(t, &p);
    mVec3 pFromA;
    pFromA.Sub(p, a);
    const float along = axis.Dot(pFromA);
    if (!(along > 0.0f && along < axisLength)) {
        return false;
    }
    *outT = t;
    *outAlong = along;
    return true;
}

// The fraction s in [0, 1] at which a·s² + b·s + c = 0 first holds along a sweep:
// the smaller root when both are ≥ 0, else the larger (a volume already inside takes
// the moment it leaves). False with no real root, both roots negative, or the chosen
// root beyond 1.
bool Root(float a, float b, float c, float* outS);

// A sphere at centre with radius r moving by move, against the segment e0–e1: the
// first moment its surface touches the segment's interior or ends, measured
// perpendicular to the segment (a sphere already reaching the line takes the later
// root). Fills position, contact (on the segment), normal and distance, never
// embedded. False for a zero-length segment.
bool SphereAgainstSegment(const mVec3& centre, float r, const mVec3& move, const mVec3& e0, const mVec3& e1,
                          mCollideHit* outHit);

// The ray from p back along the sweep, as long as the sweep: the volume moving by
// direction·t touches p when this ray, against the volume where it starts, enters it at t.
inline mRay ReverseRay(const mCollideInfo& info, const mVec3& p)
{
    mVec3 back;
    back.Negate(info.direction);
    return mRay(p, back, info.length);
}

// The sphere, placed at info's start, moving along the sweep against the point p, by
// the reverse ray: offers nearest the touch (position: the centre then; contact p;
// normal from p toward the centre; distance travelled). True when p already lies in
// the sphere, which ends the sweep: nearest then holds that contact (the centre, p,
// distance 0, the embedded flag clear) whatever it held before. An empty sphere
// reaches nothing.
inline bool SphereAgainstPoint(const mSphere& sphere, const mCollideInfo& info, const mVec3& p, NearestHit* ioNearest,
                               mTriangle::mTriColPos where = mTriangle::mTriColPos_None)
{
    if (sphere.IsEmpty()) {
        return false;
    }
    const mVec3 centre = sphere.GetCenter();
    const float radiusSquared = sphere.GetRadiusSquared();
    mCollideHit contact;
    if (radiusSquared >= centre.DistanceSquared(p)) {
        contact.Set(centre, p, 0.0f, false);
        ioNearest->Take(contact, where);
        return true;
    }
    float t;
    if (EnterSphere(ReverseRay(info, p), centre, radiusSquared, &t) && ioNearest->IsNearer(t)) {
        mVec3 position;
        position.AddScaled(centre, info.direction, t);
        contact.Set(position, p, t, false);
        ioNearest->Take(contact, where);
    }
    return false;
}

// The capsule, with A at info's start, moving along the sweep against the point p, by
// the reverse ray (against the tube alone with skipEnds): offers nearest the touch
// (position where A is then, contact p, normal from p toward the moved axis, distance
// travelled, not embedded). Nothing when p is not reached within the sweep, lies
// inside already, or the capsule is empty.
inline void CapsuleAgainstPoint(const mCapsule& capsule, const mCollideInfo& info, const mVec3& p, bool skipEnds,
                                NearestHit* ioNearest, mTriangle::mTriColPos where = mTriangle::mTriColPos_None)
{
    mRayVolHit rayHit;
    bool inside;
    mVec3 axisPoint;
    if (!ReverseRay(info, p).Intersect(capsule, &rayHit, &inside, &axisPoint, skipEnds) || !ioNearest->IsNearer(rayHit.t)) {
        return;
    }
    const float t = rayHit.t;
    mVec3 movedA;
    mVec3 movedB;
    movedA.AddScaled(capsule.a, info.direction, t);
    movedB.AddScaled(capsule.b, info.direction, t);
    mVec3 nearest;
    mLine::FindClosestPointOnSegment(movedA, movedB, p, &nearest);
    mVec3 normal;
    normal.Sub(nearest, p);
    normal.Normalize();
    mCollideHit contact;
    contact.Set(movedA, p, normal, t, false);
    ioNearest->Take(contact, where);
}

} // namespace mSweep
