#include "mAlgebra/mCapsule.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mCollideHit.h"
#include "mAlgebra/mCollideInfo.h"
#include "mAlgebra/mLine.h"
#include "mAlgebra/mRay.h"
#include "mAlgebra/mSphere.h"
#include "mSweep.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

constexpr float kReachSlack = 1e-5f;
constexpr float kMinApproach = 1e-4f;
constexpr float kLevel = 1e-5f;  // both ends reach the plane together
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

// The box as twelve triangles, two per face, each wound so that mPlane::Set gives the
// outward normal (corner numbering of mBox::GetCorners).
constexpr int kBoxTriangles[12][3] = {
    { 0, 4, 1 }, { 5, 1, 4 }, { 6, 2, 7 }, { 3, 7, 2 }, { 2, 0, 3 }, { 1, 3, 0 },
    { 4, 6, 5 }, { 7, 5, 6 }, { 1, 5, 3 }, { 7, 3, 5 }, { 4, 0, 6 }, { 2, 6, 0 },
};

// The classes of triangle positions that the box tests rank: face before edge before
// vertex.
enum FeatureClass { kFaceClass = 0, kEdgeClass = 1, kVertexClass = 2 };

FeatureClass ClassOf(mTriangle::mTriColPos where)
{
    if (where == mTriangle::mTriColPos_Face) {
        return kFaceClass;
    }
    return where <= mTriangle::mTriColPos_Edge20 ? kEdgeClass : kVertexClass;
}

bool IsEdge(mTriangle::mTriColPos where)
{
    return where == mTriangle::mTriColPos_Edge01 || where == mTriangle::mTriColPos_Edge12 ||
           where == mTriangle::mTriColPos_Edge20;
}

void GetBoxTriangle(const mVec3 corners[8], int k, mTriangle* out)
{
    const int* c = kBoxTriangles[k];
    out->Set(corners[c[0]], corners[c[1]], corners[c[2]], mTriangle::mTriFlag_All);
    out->plane.Set(corners[c[0]], corners[c[1]], corners[c[2]]);
}

// The point f of this capsule's axis that faces the other axis (from the closest
// points of the two lines, clamped to A or B; B for parallel lines) and the other
// axis's point q nearest f.
void GetFacingPoints(const mCapsule& capsule, const mCapsule& other, mVec3* outF, mVec3* outQ)
{
    mVec3 onFirst;
    mVec3 onSecond;
    float s;
    float t;
    if (!mLine::Intersect(capsule.a, capsule.b, other.a, other.b, &onFirst, &onSecond, &s, &t) || s > 1.0f) {
        *outF = capsule.b;
    } else {
        *outF = s < 0.0f ? capsule.a : onFirst;
    }
    mLine::FindClosestPointOnSegment(other.a, other.b, *outF, outQ);
}

// The closest point of the triangle to the axis end nearer its plane (da, db: the
// ends' signed distances); with both ends level, the better of the two answers.
// False when the triangle is degenerate or the chosen position is disabled.
bool FindNearEndContact(const mCapsule& capsule, const mTriangle& tri, float da, float db, mVec3* outClosest,
                        mTriangle::mTriColPos* outWhere)
{
    const mVec3 n = tri.plane.GetNormal();
    mVec3 projectedA;
    mVec3 projectedB;
    projectedA.AddScaled(capsule.a, n, -da);
    projectedB.AddScaled(capsule.b, n, -db);
    bool degenerate;
    if (da < db) {
        *outWhere = tri.FindClosestPoint(capsule.a, projectedA, outClosest, &degenerate);
    } else if (da > db) {
        *outWhere = tri.FindClosestPoint(capsule.b, projectedB, outClosest, &degenerate);
    } else {
        mVec3 closestA;
        mVec3 closestB;
        const mTriangle::mTriColPos whereA = tri.FindClosestPoint(capsule.a, projectedA, &closestA, &degenerate);
        if (degenerate) {
            *outWhere = whereA;
            return false;
        }
        const mTriangle::mTriColPos whereB = tri.FindClosestPoint(capsule.b, projectedB, &closestB, &degenerate);
        const bool takeA = IsEdge(whereA) && IsEdge(whereB)
                               ? closestA.DistanceSquared(capsule.a) < closestB.DistanceSquared(capsule.b)
                               : whereA < whereB;
        *outWhere = takeA ? whereA : whereB;
        *outClosest = takeA ? closestA : closestB;
    }
    return !degenerate && tri.IsEnabled(*outWhere);
}

bool IsWithinTriangle(const mTriangle& tri, const mVec3& p)
{
    float w0;
    float w1;
    float w2;
    return tri.GetBarycentricCoordinate(p, &w0, &w1, &w2) && w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f;
}

// The unit direction from the capsule's axis toward the segment, turned along the
// motion d: between the closest points of the two lines, else (where those meet, or
// for parallel lines) from the axis line out to an end of the segment.
mVec3 GetSeparation(const mCapsule& capsule, const mVec3& d, const mVec3& segA, const mVec3& segB)
{
    const auto offAxis = [&capsule](const mVec3& p) {
        mVec3 foot;
        mLine::FindClosestPointOnLine(capsule.a, capsule.b, p, &foot);
        mVec3 off;
        off.Sub(p, foot);
        return off;
    };
    mVec3 separation;
    mVec3 onAxis;
    mVec3 onSegment;
    float s;
    float t;
    if (mLine::Intersect(capsule.a, capsule.b, segA, segB, &onAxis, &onSegment, &s, &t)) {
        separation.Sub(onSegment, onAxis);
        if (separation == mVec3::Zero()) {
            separation = offAxis(segA);
        }
        if (separation == mVec3::Zero()) {
            separation = offAxis(segB);
        }
    } else {
        separation = offAxis(segA);
    }
    separation.Normalize();
    if (d.Dot(separation) < 0.0f) {
        separation.Negate();
    }
    return separation;
}

// The point of the segment that the tube's leading line (the axis moved out by the
// radius toward the segment) runs into while the capsule moves along d: where the
// segment crosses the plane that line sweeps, strictly between its ends. A segment
// lying in a plane parallel to the swept one takes its point nearest the leading
// line's path, clamped to its ends; one that also runs along the motion (the lines
// are parallel) has none and is left to the end spheres.
bool FindCrossingPoint(const mCapsule& capsule, const mVec3& d, const mVec3& segA, const mVec3& segB,
                       mVec3* outCrossing)
{
    mVec3 leading;
    leading.AddScaled(capsule.a, GetSeparation(capsule, d, segA, segB), capsule.radius);
    mVec3 axis;
    axis.Sub(capsule.b, capsule.a);
    axis.Normalize();
    mVec3 sweptNormal;
    sweptNormal.Cross(axis, d);
    sweptNormal.Normalize();
    mVec3 segDirection;
    segDirection.Sub(segB, segA);
    const float segLength = segDirection.Normalize();
    const float across = sweptNormal.Dot(segDirection);
    if (across != 0.0f) {
        const float q = (sweptNormal.Dot(leading) - sweptNormal.Dot(segA)) / across;
        if (q > 0.0f && q < segLength) {
            outCrossing->AddScaled(segA, segDirection, q);
            return true;
        }
        return false;
    }
    mVec3 leadingAhead;
    leadingAhead.Add(leading, d);
    mVec3 onLeading;
    float onLine;
    float onSeg;
    if (!mLine::Intersect(leading, leadingAhead, segA, segB, &onLeading, outCrossing, &onLine, &onSeg)) {
        return false;
    }
    if (onSeg <= 0.0f) {
        *outCrossing = segA;
    } else if (onSeg >= 1.0f) {
        *outCrossing = segB;
    }
    return true;
}

// The contact of a leading line that lies level on the triangle's plane, from sA to
// sB: where it crosses the first edge it meets (V0–V1, V1–V2, V2–V0), else an end of
// it that lies on the face.
bool FindLevelContact(const mTriangle& tri, const mVec3& sA, const mVec3& sB, mVec3* outContact)
{
    for (int k = 0; k < 3; ++k) {
        mVec3 onLine;
        float s;
        float u;
        if (mLine::Intersect(sA, sB, tri.v[k], tri.v[(k + 1) % 3], &onLine, outContact, &s, &u) && s >= 0.0f &&
            s <= 1.0f && u >= 0.0f && u <= 1.0f) {
            return true;
        }
    }
    for (const mVec3* end : { &sA, &sB }) {
        if (IsWithinTriangle(tri, *end)) {
            *outContact = *end;
            return true;
        }
    }
    return false;
}

// The face that the capsule's leading line (the axis moved by the radius toward the
// plane) sweeps into, for a capsule whose ends are both farther than the radius from
// the plane: where the end that gets there first reaches the plane, or, with both
// getting there together, where the contact line meets the face.
bool SweepIntoTriangleFace(const mCapsule& capsule, const mCollideInfo& info, const mTriangle& tri, mCollideHit* hit)
{
    const mVec3& d = info.direction;
    const mVec3 n = tri.plane.GetNormal();
    const float dp = tri.plane.GetOffset();
    const float approach = n.Dot(d);
    mVec3 leadA;
    mVec3 leadB;
    leadA.AddScaled(capsule.a, n, -capsule.radius);
    leadB.AddScaled(capsule.b, n, -capsule.radius);
    const float tA = (dp - n.Dot(leadA)) / approach;
    const float tB = (dp - n.Dot(leadB)) / approach;
    const bool validA = tA >= 0.0f && tA <= info.length;
    const bool validB = tB >= 0.0f && tB <= info.length;
    mVec3 onPlaneA;
    mVec3 onPlaneB;
    onPlaneA.AddScaled(leadA, d, tA);
    onPlaneB.AddScaled(leadB, d, tB);
    float t;
    mVec3 contact;
    if (validA && validB && std::fabs(tA - tB) <= kLevel) {
        t = tA;
        if (!FindLevelContact(tri, onPlaneA, onPlaneB, &contact)) {
            return false;
        }
    } else if (validA || validB) {
        const bool takeB = validB && (!validA || tB <= tA);
        t = takeB ? tB : tA;
        contact = takeB ? onPlaneB : onPlaneA;
        if (!IsWithinTriangle(tri, contact)) {
            return false;
        }
    } else {
        return false;
    }
    mVec3 position;
    position.AddScaled(capsule.a, d, t);
    hit->Set(position, contact, n, t, false);
    return true;
}

// The triangle's face, for the capsule's ends at da and db from its plane: a capsule
// already in reach of the triangle's point nearest its nearer end is embedded there
// (a degenerate triangle, or a nearest point that is disabled, answers no contact at
// all); one whose ends are both farther than the radius from the plane is met by the
// face its leading line sweeps into. Everything else is left to the edges and
// vertices.
mSweep::Phase CollideTriangleFace(const mCapsule& capsule, const mCollideInfo& info, const mTriangle& tri, float da,
                                  float db, mCollideHit* hit, mTriangle::mTriColPos* outWhere)
{
    const float r = capsule.radius;
    if (da <= r + kReachSlack || db <= r + kReachSlack) {
        mVec3 closest;
        if (!FindNearEndContact(capsule, tri, da, db, &closest, outWhere)) {
            return mSweep::Phase::kNoContact;
        }
        mVec3 nearest;
        mLine::FindClosestPointOnSegment(capsule.a, capsule.b, closest, &nearest);
        mVec3 normal;
        normal.Sub(nearest, closest);
        if (normal.Normalize() <= r + kReachSlack) {
            hit->Set(capsule.a, closest, normal == mVec3::Zero() ? tri.plane.GetNormal() : normal, 0.0f, true);
            return mSweep::Phase::kContact;
        }
    }
    if (da > r && db > r && SweepIntoTriangleFace(capsule, info, tri, hit)) {
        *outWhere = mTriangle::mTriColPos_Face;
        return mSweep::Phase::kContact;
    }
    return mSweep::Phase::kEdgesAndVertices;
}

} // namespace

bool mCapsule::Collide(const mCollideInfo& info, const mSphere& sphere, mCollideHit* hit) const
{
    const mVec3 centre = sphere.GetCenter();
    const mCapsule grown(a, b, radius + sphere.GetRadius());
    mVec3 back;
    back.Negate(info.direction);
    const mRay ray(centre, back, info.length);
    mRayVolHit rayHit;
    bool inside;
    mVec3 axisPoint;
    if (ray.Intersect(grown, &rayHit, &inside, &axisPoint, false)) {
        mVec3 position;
        position.AddScaled(a, info.direction, rayHit.t);
        mVec3 contact;
        contact.AddScaled(rayHit.point, rayHit.normal, -sphere.GetRadius());
        contact.AddScaled(info.direction, rayHit.t);
        mVec3 normal;
        normal.Sub(axisPoint, rayHit.point);
        normal.Normalize();
        hit->Set(position, contact, normal, rayHit.t, false);
        return true;
    }
    if (!inside) {
        return false;
    }
    mVec3 normal;
    normal.Sub(axisPoint, centre);
    normal.Normalize();
    mVec3 contact;
    contact.AddScaled(axisPoint, normal, -radius);
    hit->Set(a, contact, normal, 0.0f, true);
    return true;
}

bool mCapsule::Collide(const mCollideInfo& info, const mCapsule& other, mCollideHit* hit) const
{
    mVec3 f;
    mVec3 q;
    GetFacingPoints(*this, other, &f, &q);
    const float reach = radius + other.radius;
    if (q.Distance(f) < reach + kReachSlack) {
        mVec3 normal;
        normal.Sub(f, q);
        normal.Normalize();
        mVec3 contact;
        contact.AddScaled(q, normal, other.radius);
        hit->Set(a, contact, normal, 0.0f, true);
        return true;
    }

    // The other axis as a segment against the capsule grown by its radius, then its two
    // ends as points, which must come before the axis's contact; the contact is then
    // moved onto the other capsule's surface.
    const mCapsule grown(a, b, reach);
    mSweep::NearestHit nearest(info.length, hit);
    mCollideHit candidate;
    if (grown.Collide(info, other.a, other.b, &candidate)) {
        nearest.Take(candidate);
    }
    for (const mVec3* end : { &other.a, &other.b }) {
        mSweep::CapsuleAgainstPoint(grown, info, *end, false, &nearest);
    }
    if (!nearest.HasHit()) {
        return false;
    }
    hit->contact.AddScaled(hit->normal, other.radius);
    return true;
}

bool mCapsule::Collide(const mCollideInfo& info, const mBox& box, mCollideHit* hit) const
{
    mVec3 corners[8];
    box.GetCorners(corners);
    mCollideHit best[3];
    mSweep::NearestHit nearest[3] = { { info.length, &best[kFaceClass] }, { info.length, &best[kEdgeClass] },
                                      { info.length, &best[kVertexClass] } };
    for (int k = 0; k < 12; ++k) {
        mTriangle tri;
        GetBoxTriangle(corners, k, &tri);
        mCollideHit candidate;
        mTriangle::mTriColPos where;
        if (Collide(info, tri, &candidate, &where)) {
            nearest[ClassOf(where)].Add(candidate);
        }
    }
    for (int featureClass = kFaceClass; featureClass <= kVertexClass; ++featureClass) {
        if (nearest[featureClass].HasHit()) {
            *hit = best[featureClass];
            return true;
        }
    }
    return false;
}

bool mCapsule::Collide(const mCollideInfo& info, const mVec3& segA, const mVec3& segB, mCollideHit* hit) const
{
    // The tube's side (the reverse ray bounds it): the point of the segment its leading
    // line runs into, when the tube meets that point while still moving toward it.
    mSweep::NearestHit side(kUnbounded, hit);
    mVec3 crossing;
    if (FindCrossingPoint(*this, info.direction, segA, segB, &crossing)) {
        mSweep::CapsuleAgainstPoint(*this, info, crossing, true, &side);
    }
    if (side.HasHit()) {
        return hit->normal.Dot(info.direction) < 0.0f;
    }

    // The end spheres, each bounded by its own move: the nearer contact, B's on a tie
    // (offered first), reported where A is then.
    mVec3 axisVector;
    axisVector.Sub(b, a);
    mVec3 moveA;
    mVec3 moveB;
    moveA.Sub(info.end, a);
    moveB.Scale(info.direction, info.length);
    mSweep::NearestHit nearest(kUnbounded, hit);
    mCollideHit candidate;
    if (mSweep::SphereAgainstSegment(b, radius, moveB, segB, segA, &candidate)) {
        candidate.position.Sub(axisVector);
        nearest.Add(candidate);
    }
    if (mSweep::SphereAgainstSegment(a, radius, moveA, segB, segA, &candidate)) {
        nearest.Add(candidate);
    }
    return nearest.HasHit();
}

bool mCapsule::Collide(const mCollideInfo& info, const mTriangle& tri, mCollideHit* hit,
                       mTriangle::mTriColPos* outWhere) const
{
    if (tri.plane.GetNormal().Dot(info.direction) >= -kMinApproach) {
        return false;
    }
    const float da = tri.plane.Distance(a);
    const float db = tri.plane.Distance(b);
    const float reach = info.length + radius;
    if ((da < 0.0f && db < 0.0f) || (da > reach && db > reach)) {
        return false;
    }
    const mSweep::Phase face = CollideTriangleFace(*this, info, tri, da, db, hit, outWhere);
    if (face != mSweep::Phase::kEdgesAndVertices) {
        return face == mSweep::Phase::kContact;
    }

    // Then the enabled edges and vertices: the nearest contact.
    mSweep::NearestHit nearest(info.length, hit, outWhere);
    mCollideHit candidate;
    for (int k = 0; k < 3; ++k) {
        if (tri.IsEnabled(mSweep::kEdges[k]) && Collide(info, tri.v[k], tri.v[(k + 1) % 3], &candidate)) {
            nearest.Add(candidate, mSweep::kEdges[k]);
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (tri.IsEnabled(mSweep::kVertices[i])) {
            mSweep::CapsuleAgainstPoint(*this, info, tri.v[i], false, &nearest, mSweep::kVertices[i]);
        }
    }
    return nearest.HasHit();
}

bool mCapsule::CalcEmbeddedContact(const mSphere& sphere, mCollideHit* hit) const
{
    const mVec3 centre = sphere.GetCenter();
    mVec3 nearest;
    mLine::FindClosestPointOnSegment(a, b, centre, &nearest);
    mVec3 normal;
    normal.Sub(nearest, centre);
    const float distance = normal.Normalize();
    if (!(radius + sphere.GetRadius() > distance)) {
        return false;
    }
    mVec3 contact;
    contact.AddScaled(nearest, normal, -radius);
    hit->Set(a, contact, normal, radius + sphere.GetRadius() - distance, true);
    return true;
}

bool mCapsule::CalcEmbeddedContact(const mCapsule& other, mCollideHit* hit) const
{
    mVec3 f;
    mVec3 q;
    GetFacingPoints(*this, other, &f, &q);
    mVec3 normal;
    normal.Sub(f, q);
    const float distance = normal.Normalize();
    if (!(radius + other.radius > distance)) {
        return false;
    }
    mVec3 contact;
    contact.AddScaled(q, normal, other.radius);
    hit->Set(a, contact, normal, radius + other.radius - distance, true);
    return true;
}

bool mCapsule::CalcEmbeddedContact(const mBox& box, mCollideHit* hit) const
{
    mVec3 corners[8];
    box.GetCorners(corners);
    mCollideHit deepest[3];
    float depth[3] = { 0.0f, 0.0f, 0.0f };
    for (int k = 0; k < 12; ++k) {
        mTriangle tri;
        GetBoxTriangle(corners, k, &tri);
        mCollideHit candidate;
        mTriangle::mTriColPos where;
        if (!CalcEmbeddedContact(tri, &candidate, &where)) {
            continue;
        }
        const FeatureClass featureClass = ClassOf(where);
        if (candidate.distance > depth[featureClass]) {
            deepest[featureClass] = candidate;
            depth[featureClass] = candidate.distance;
        }
    }
    for (int featureClass = kFaceClass; featureClass <= kVertexClass; ++featureClass) {
        if (depth[featureClass] > 0.0f) {
            *hit = deepest[featureClass];
            return true;
        }
    }
    return false;
}

bool mCapsule::CalcEmbeddedContact(const mTriangle& tri, mCollideHit* hit, mTriangle::mTriColPos* outWhere) const
{
    const float da = tri.plane.Distance(a);
    const float db = tri.plane.Distance(b);
    if ((da < 0.0f && db < 0.0f) || !(da < radius || db < radius)) {
        return false;
    }
    mVec3 closest;
    if (!FindNearEndContact(*this, tri, da, db, &closest, outWhere)) {
        return false;
    }
    mVec3 nearest;
    mLine::FindClosestPointOnSegment(a, b, closest, &nearest);
    mVec3 normal;
    normal.Sub(nearest, closest);
    const float distance = normal.Normalize();
    if (distance >= radius) {
        return false;
    }
    hit->Set(a, closest, normal, radius - distance, true);
    return true;
}
