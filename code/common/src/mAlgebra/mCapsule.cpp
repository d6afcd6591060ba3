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

namespace {

constexpr float kReachSlack = 1e-5f;
constexpr float kMinApproach = 1e-4f;
constexpr float kLevel = 1e-5f;  // both ends reach the plane together

constexpr mTriangle::mTriColPos kEdges[3] = { mTriangle::mTriColPos_Edge01, mTriangle::mTriColPos_Edge12,
                                              mTriangle::mTriColPos_Edge20 };
constexpr mTriangle::mTriColPos kVertices[3] = { mTriangle::mTriColPos_Vertex0, mTriangle::mTriColPos_Vertex1,
                                                 mTriangle::mTriColPos_Vertex2 };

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

// The point nearest p of the capsule's axis moved by direction·t.
void NearestOnMovedAxis(const mCapsule& capsule, const mVec3& direction, float t, const mVec3& p, mVec3* out)
{
    mVec3 a;
    mVec3 b;
    a.AddScaled(capsule.a, direction, t);
    b.AddScaled(capsule.b, direction, t);
    mLine::FindClosestPointOnSegment(a, b, p, out);
}

// The contact of a capsule moving along `move` whose first touch of `point` comes at t:
// the capsule's position then, the point, and the normal from the point to the moved
// axis, which is returned.
mVec3 SetPointContact(const mCapsule& capsule, const mVec3& move, float t, const mVec3& point, mCollideHit* hit)
{
    mVec3 position;
    position.AddScaled(capsule.a, move, t);
    mVec3 nearest;
    NearestOnMovedAxis(capsule, move, t, point, &nearest);
    mVec3 normal;
    normal.Sub(nearest, point);
    normal.Normalize();
    hit->Set(position, point, normal, t, false);
    return normal;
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

    const mCapsule grown(a, b, reach);
    float best = info.length;
    bool found = false;
    mCollideHit candidate;
    if (grown.Collide(info, other.a, other.b, &candidate)) {
        *hit = candidate;
        best = candidate.distance;
        found = true;
    }
    mVec3 back;
    back.Negate(info.direction);
    for (const mVec3* end : { &other.a, &other.b }) {
        const mRay ray(*end, back, info.length);
        mRayVolHit rayHit;
        bool inside;
        mVec3 axisPoint;
        if (ray.Intersect(grown, &rayHit, &inside, &axisPoint, false) && rayHit.t < best) {
            SetPointContact(*this, info.direction, rayHit.t, *end, hit);
            best = rayHit.t;
            found = true;
        }
    }
    if (found) {
        hit->contact.AddScaled(hit->normal, other.radius);
    }
    return found;
}

bool mCapsule::Collide(const mCollideInfo& info, const mBox& box, mCollideHit* hit) const
{
    mVec3 corners[8];
    box.GetCorners(corners);
    mCollideHit best[3];
    bool found[3] = { false, false, false };
    for (int k = 0; k < 12; ++k) {
        mTriangle tri;
        GetBoxTriangle(corners, k, &tri);
        mCollideHit candidate;
        mTriangle::mTriColPos where;
        if (!Collide(info, tri, &candidate, &where)) {
            continue;
        }
        const FeatureClass featureClass = ClassOf(where);
        const float bestDistance = found[featureClass] ? best[featureClass].distance : info.length;
        if (candidate.distance < bestDistance) {
            best[featureClass] = candidate;
            found[featureClass] = true;
        }
    }
    for (int featureClass = kFaceClass; featureClass <= kVertexClass; ++featureClass) {
        if (found[featureClass]) {
            *hit = best[featureClass];
            return true;
        }
    }
    return false;
}

bool mCapsule::Collide(const mCollideInfo& info, const mVec3& segA, const mVec3& segB, mCollideHit* hit) const
{
    const mVec3& d = info.direction;

    // The direction from this axis toward the segment, turned along the motion.
    const auto offAxis = [this](const mVec3& p) {
        mVec3 foot;
        mLine::FindClosestPointOnLine(a, b, p, &foot);
        mVec3 off;
        off.Sub(p, foot);
        return off;
    };
    mVec3 separation;
    mVec3 onAxis;
    mVec3 onSegment;
    float s;
    float t;
    if (mLine::Intersect(a, b, segA, segB, &onAxis, &onSegment, &s, &t)) {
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

    // Where the segment crosses the plane that the leading line of the tube sweeps.
    mVec3 leading;
    leading.AddScaled(a, separation, radius);
    mVec3 axis;
    axis.Sub(b, a);
    axis.Normalize();
    mVec3 sweptNormal;
    sweptNormal.Cross(axis, d);
    sweptNormal.Normalize();
    mVec3 segDirection;
    segDirection.Sub(segB, segA);
    const float segLength = segDirection.Normalize();
    const float across = sweptNormal.Dot(segDirection);
    mVec3 crossingPoint;
    bool hasCrossingPoint = false;
    if (across != 0.0f) {
        const float q = (sweptNormal.Dot(leading) - sweptNormal.Dot(segA)) / across;
        if (q > 0.0f && q < segLength) {
            crossingPoint.AddScaled(segA, segDirection, q);
            hasCrossingPoint = true;
        }
    } else {
        // A segment that also runs along the motion has no crossing point (the lines
        // are parallel); it is left to the end spheres.
        mVec3 leadingAhead;
        leadingAhead.Add(leading, d);
        mVec3 onLeading;
        float onLine;
        float onSeg;
        if (mLine::Intersect(leading, leadingAhead, segA, segB, &onLeading, &crossingPoint, &onLine, &onSeg)) {
            if (onSeg <= 0.0f) {
                crossingPoint = segA;
            } else if (onSeg >= 1.0f) {
                crossingPoint = segB;
            }
            hasCrossingPoint = true;
        }
    }

    if (hasCrossingPoint) {
        mVec3 back;
        back.Negate(d);
        const mRay ray(crossingPoint, back, info.length);
        mRayVolHit rayHit;
        bool inside;
        mVec3 axisPoint;
        if (ray.Intersect(*this, &rayHit, &inside, &axisPoint, true)) {
            return SetPointContact(*this, d, rayHit.t, crossingPoint, hit).Dot(d) < 0.0f;
        }
    }

    mVec3 moveA;
    mVec3 moveB;
    moveA.Sub(info.end, a);
    moveB.Scale(d, info.length);
    mCollideHit atA;
    mCollideHit atB;
    const bool hitA = mSweep::SphereAgainstSegment(a, radius, moveA, segB, segA, &atA);
    const bool hitB = mSweep::SphereAgainstSegment(b, radius, moveB, segB, segA, &atB);
    if (hitB && (!hitA || atB.distance <= atA.distance)) {
        *hit = atB;
        mVec3 axisVector;
        axisVector.Sub(b, a);
        hit->position.Sub(axisVector);
    } else if (hitA) {
        *hit = atA;
    } else {
        return false;
    }
    hit->embedded = false;
    return true;
}

bool mCapsule::Collide(const mCollideInfo& info, const mTriangle& tri, mCollideHit* hit,
                       mTriangle::mTriColPos* outWhere) const
{
    const mVec3& d = info.direction;
    const float length = info.length;
    const mVec3 n = tri.plane.GetNormal();
    const float dp = tri.plane.GetOffset();
    const float approach = n.Dot(d);
    if (approach >= -kMinApproach) {
        return false;
    }
    const float da = tri.plane.Distance(a);
    const float db = tri.plane.Distance(b);
    if ((da < 0.0f && db < 0.0f) || (da > length + radius && db > length + radius)) {
        return false;
    }

    if (da <= radius + kReachSlack || db <= radius + kReachSlack) {
        mVec3 closest;
        if (!FindNearEndContact(*this, tri, da, db, &closest, outWhere)) {
            return false;
        }
        mVec3 nearest;
        mLine::FindClosestPointOnSegment(a, b, closest, &nearest);
        mVec3 normal;
        normal.Sub(nearest, closest);
        if (normal.Normalize() <= radius + kReachSlack) {
            hit->Set(a, closest, normal == mVec3::Zero() ? n : normal, 0.0f, true);
            return true;
        }
    }

    if (da > radius && db > radius) {
        // The leading points of both ends reach the plane at tA and tB.
        mVec3 leadA;
        mVec3 leadB;
        leadA.AddScaled(a, n, -radius);
        leadB.AddScaled(b, n, -radius);
        const float tA = (dp - n.Dot(leadA)) / approach;
        const float tB = (dp - n.Dot(leadB)) / approach;
        const bool validA = tA >= 0.0f && tA <= length;
        const bool validB = tB >= 0.0f && tB <= length;
        mVec3 onPlaneA;
        mVec3 onPlaneB;
        onPlaneA.AddScaled(leadA, d, tA);
        onPlaneB.AddScaled(leadB, d, tB);
        float t = 0.0f;
        mVec3 contact;
        bool onFace = false;
        if (validA && validB && std::fabs(tA - tB) <= kLevel) {
            // Lying level: the contact line meets the face where it crosses an edge,
            // else where one of its ends lies on the face.
            t = tA;
            for (int k = 0; k < 3 && !onFace; ++k) {
                mVec3 onLine;
                float s;
                float u;
                onFace = mLine::Intersect(onPlaneA, onPlaneB, tri.v[k], tri.v[(k + 1) % 3], &onLine, &contact, &s, &u) &&
                         s >= 0.0f && s <= 1.0f && u >= 0.0f && u <= 1.0f;
            }
            for (const mVec3* end : { &onPlaneA, &onPlaneB }) {
                if (!onFace && IsWithinTriangle(tri, *end)) {
                    contact = *end;
                    onFace = true;
                }
            }
        } else if (validA || validB) {
            const bool takeB = validB && (!validA || tB <= tA);
            t = takeB ? tB : tA;
            contact = takeB ? onPlaneB : onPlaneA;
            onFace = IsWithinTriangle(tri, contact);
        }
        if (onFace) {
            mVec3 position;
            position.AddScaled(a, d, t);
            hit->Set(position, contact, n, t, false);
            *outWhere = mTriangle::mTriColPos_Face;
            return true;
        }
    }

    float best = length;
    bool found = false;
    for (int k = 0; k < 3; ++k) {
        mCollideHit candidate;
        if (tri.IsEnabled(kEdges[k]) && Collide(info, tri.v[k], tri.v[(k + 1) % 3], &candidate) &&
            candidate.distance < best) {
            *hit = candidate;
            best = candidate.distance;
            *outWhere = kEdges[k];
            found = true;
        }
    }
    mVec3 back;
    back.Negate(d);
    for (int i = 0; i < 3; ++i) {
        if (!tri.IsEnabled(kVertices[i])) {
            continue;
        }
        const mVec3& vertex = tri.v[i];
        const mRay ray(vertex, back, length);
        mRayVolHit rayHit;
        bool inside;
        mVec3 axisPoint;
        if (ray.Intersect(*this, &rayHit, &inside, &axisPoint, false) && rayHit.t < best) {
            SetPointContact(*this, d, rayHit.t, vertex, hit);
            best = rayHit.t;
            *outWhere = kVertices[i];
            found = true;
        }
    }
    return found;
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
