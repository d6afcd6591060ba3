#pragma once

// The sub-steps shared by the swept-collision tests of spheres and capsules (not a
// public header). A sweep reads as phases, faces, then edges, then vertices: a face
// phase answers at once or hands on (Phase); the later phases offer every contact they
// find to a NearestHit; and a point that the volume runs into is found by the reverse
// ray, cast from the point back along the sweep against the volume where it starts.

#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mTriangle.h"
#include "mAlgebra/mVec3.h"

class mCapsule;
class mCollideInfo;
class mSphere;

namespace mSweep {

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

    // True when the candidate was nearer than everything before and is now kept.
    bool Add(const mCollideHit& candidate, mTriangle::mTriColPos where = mTriangle::mTriColPos_None)
    {
        if (!(candidate.distance < m_limit)) {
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

// The sphere, placed at info's start, moving along the sweep against the point p, by
// the reverse ray. True when the sphere reaches p (position: the centre then; contact
// p; normal from p toward the centre; distance travelled) and when p already lies in
// it, which sets *outInside (the centre, p, distance 0, the embedded flag clear). An
// empty sphere reaches nothing.
bool SphereAgainstPoint(const mSphere& sphere, const mCollideInfo& info, const mVec3& p, mCollideHit* outHit,
                        bool* outInside);

// The capsule, with A at info's start, moving along the sweep against the point p, by
// the reverse ray (against the tube alone with skipEnds): position where A is when it
// touches p, contact p, normal from p toward the moved axis, distance travelled, not
// embedded. False when p is not reached within the sweep or lies inside already.
bool CapsuleAgainstPoint(const mCapsule& capsule, const mCollideInfo& info, const mVec3& p, bool skipEnds,
                         mCollideHit* outHit);

} // namespace mSweep
