// The sphere, capsule and box pair tests: separating axes in a fixed order, then the
// contacts of the two facing features.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eSeparatingAxis.h"
#include "mAlgebra/mLine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The ends of a capsule's core segment: upper = origin + h·z, lower = origin − h·z.
struct CapsuleSegment {
    mVec3 upper;
    mVec3 lower;

    CapsuleSegment(const eCapsuleShape& capsule, const mOCS& frame)
    {
        upper.AddScaled(frame.origin, frame.basis[2], capsule.GetHalfHeight());
        lower.AddScaled(frame.origin, frame.basis[2], -capsule.GetHalfHeight());
    }
};

eAxisInterval CapsuleInterval(const CapsuleSegment& segment, const eCapsuleShape& capsule, const mVec3& axis)
{
    return eSeparatingAxis::Capsule(segment.upper, segment.lower, capsule.GetRadius(), axis);
}

mVec3 NearestOnSegment(const mVec3& from, const mVec3& to, const mVec3& p)
{
    mVec3 nearest;
    mLine::FindClosestPointOnSegment(from, to, p, &nearest);
    return nearest;
}

// Of the three face rows of a box, the one whose face is nearest a point inside it; ties
// go to z, then y, so that a centred point keeps the z face.
int NearestFaceRow(const float* local, const mVec3& halfExtents)
{
    int best = 2;
    float bestGap = halfExtents[2] - std::fabs(local[2]);
    for (int i = 1; i >= 0; --i) {
        const float gap = halfExtents[i] - std::fabs(local[i]);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    return best;
}

// The axis from a box toward a point, by the region of the box the point lies in: a face
// row, the perpendicular from an edge, or the direction from a corner.
mVec3 PointRegionAxis(const mOCS& box, const mVec3& halfExtents, const mVec3& point)
{
    mVec3 offset;
    offset.Sub(point, box.origin);
    float local[3];
    int side[3];
    for (int i = 0; i < 3; ++i) {
        local[i] = box.basis[i].Dot(offset);
        side[i] = local[i] < -halfExtents[i] ? -1 : (local[i] > halfExtents[i] ? 1 : 0);
    }
    if (side[0] == 0 && side[1] == 0 && side[2] == 0) {
        // Inside: leave through the nearest face, not always through z.
        return box.basis[NearestFaceRow(local, halfExtents)];
    }
    if (side[0] == 0 && side[1] == 0) {
        return box.basis[2];
    }
    if (side[0] == 0 && side[2] == 0) {
        return box.basis[1];
    }
    if (side[1] == 0 && side[2] == 0) {
        return box.basis[0];
    }
    mVec3 nearest = box.origin;
    for (int i = 0; i < 3; ++i) {
        nearest.AddScaled(box.basis[i], static_cast<float>(side[i]) * halfExtents[i]);
    }
    mVec3 axis;
    const int edgeRow = side[0] == 0 ? 0 : (side[1] == 0 ? 1 : (side[2] == 0 ? 2 : -1));
    if (edgeRow < 0) {
        axis.Sub(point, nearest);
        axis.Normalize();
        return axis;
    }
    mVec3 edgePlus, edgeMinus;
    edgePlus.AddScaled(nearest, box.basis[edgeRow], halfExtents[edgeRow]);
    edgeMinus.AddScaled(nearest, box.basis[edgeRow], -halfExtents[edgeRow]);
    mVec3 dir;
    dir.Sub(edgeMinus, edgePlus);
    dir.Normalize();
    mVec3 normal;
    normal.MakeNormal(point, edgePlus, edgeMinus);
    axis.Cross(normal, dir);
    axis.Normalize();
    return axis;
}

// The perpendicular between a capsule's segment and the box corner nearest it, pointing
// from the corner toward the segment as every axis runs from the box to the capsule (zero
// when the segment runs through the corner).
mVec3 NearestCornerToSegment(const mOCS& box, const mVec3& halfExtents, const CapsuleSegment& segment)
{
    mVec3 offset;
    offset.Sub(segment.lower, box.origin);
    mVec3 direction;
    direction.Sub(segment.upper, segment.lower);
    // In the box's coordinates, in plain floats: the loop runs for every overlapping pair.
    float lower[3];
    float span[3];
    for (int i = 0; i < 3; ++i) {
        lower[i] = offset.Dot(box.basis[i]);
        span[i] = direction.Dot(box.basis[i]);
    }
    const float spanSquared = span[0] * span[0] + span[1] * span[1] + span[2] * span[2];
    const float inverse = spanSquared > 0.0f ? 1.0f / spanSquared : 0.0f;
    float nearestAxis[3] = {0.0f, 0.0f, 0.0f};
    float nearest = FLT_MAX;
    for (int corner = 0; corner < 8; ++corner) {
        float axis[3];
        float projection = 0.0f;
        for (int i = 0; i < 3; ++i) {
            axis[i] = ((corner >> i) & 1 ? halfExtents[i] : -halfExtents[i]) - lower[i];
            projection += axis[i] * span[i];
        }
        const float t = std::clamp(projection * inverse, 0.0f, 1.0f);
        float lengthSquared = 0.0f;
        for (int i = 0; i < 3; ++i) {
            axis[i] -= t * span[i];
            lengthSquared += axis[i] * axis[i];
        }
        if (lengthSquared < nearest) {
            nearest = lengthSquared;
            std::copy(axis, axis + 3, nearestAxis);
        }
    }
    mVec3 world(0.0f);
    for (int i = 0; i < 3; ++i) {
        world.AddScaled(box.basis[i], -nearestAxis[i]);
    }
    return world;
}

// Every axis overlapped: the facing features of both shapes give the contacts.
template <class A, class B>
bool AddContacts(const A& a, const B& b, const mOCS& frameA, const mOCS& frameB, const eSeparatingAxis& sat,
                 eCollisionContactInfo* info)
{
    const mVec3& normal = sat.GetNormal();
    mVec3 towardA;
    towardA.Negate(normal);
    eCollisionSupport supportA;
    eCollisionSupport supportB;
    a.GetSupport(towardA, frameA, &supportA);
    b.GetSupport(normal, frameB, &supportB);
    eCollision::GenerateContacts(&supportA, &supportB, info, normal, sat.GetDepth(), false, mOCS::Identity());
    return true;
}

} // namespace

bool eCollision::SphereSphere(const eSphereShape& a, const eSphereShape& b, const mOCS& frameA, const mOCS& frameB,
                              eCollisionContactInfo* info)
{
    IncrementStat("NP_SphereSphere");
    mVec3 axis;
    axis.Sub(frameB.origin, frameA.origin);
    // Coincident centres have no direction between them; a fixed axis still separates them.
    if (axis.Normalize() == 0.0f) {
        axis = mVec3::ZAxis();
    }
    eSeparatingAxis sat(info);
    if (!sat.Test(axis, eSeparatingAxis::Sphere(frameA.origin, a.GetRadius(), axis),
                  eSeparatingAxis::Sphere(frameB.origin, b.GetRadius(), axis))) {
        return false;
    }
    return AddContacts(a, b, frameA, frameB, sat, info);
}

bool eCollision::SphereCapsule(const eSphereShape& a, const eCapsuleShape& b, const mOCS& frameA,
                               const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_SphereCapsule");
    const mVec3& centre = frameA.origin;
    const CapsuleSegment segment(b, frameB);
    mVec3 axis;
    axis.Sub(NearestOnSegment(segment.upper, segment.lower, centre), centre);
    // A centre on the segment has no direction toward it; the capsule's x row leaves the
    // capsule as fast as any.
    if (axis.Normalize() == 0.0f) {
        axis = frameB.basis[0];
    }
    eSeparatingAxis sat(info);
    for (const mVec3& tested : {axis, frameB.basis[2]}) {
        if (!sat.Test(tested, eSeparatingAxis::Sphere(centre, a.GetRadius(), tested),
                      CapsuleInterval(segment, b, tested))) {
            return false;
        }
    }
    return AddContacts(a, b, frameA, frameB, sat, info);
}

bool eCollision::CapsuleCapsule(const eCapsuleShape& a, const eCapsuleShape& b, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info)
{
    IncrementStat("NP_CapsuleCapsule");
    const CapsuleSegment segA(a, frameA);
    const CapsuleSegment segB(b, frameB);
    eSeparatingAxis sat(info);
    const auto test = [&](const mVec3& axis) {
        return sat.Test(axis, CapsuleInterval(segA, a, axis), CapsuleInterval(segB, b, axis));
    };

    mVec3 cross;
    cross.Cross(frameA.basis[2], frameB.basis[2]);
    if (eSeparatingAxis::NormalizeComputed(&cross) > 0.0f && !test(cross)) {
        return false;
    }

    // The shortest of the four vectors from an end of one segment to the other segment.
    const mVec3 candidates[4][2] = {
        {NearestOnSegment(segA.upper, segA.lower, segB.upper), segB.upper},
        {NearestOnSegment(segA.upper, segA.lower, segB.lower), segB.lower},
        {NearestOnSegment(segB.upper, segB.lower, segA.upper), segA.upper},
        {NearestOnSegment(segB.upper, segB.lower, segA.lower), segA.lower},
    };
    mVec3 axis;
    axis.Sub(candidates[0][0], candidates[0][1]);
    for (int i = 1; i < 4; ++i) {
        mVec3 candidate;
        candidate.Sub(candidates[i][0], candidates[i][1]);
        if (candidate.LengthSquared() < axis.LengthSquared()) {
            axis = candidate;
        }
    }
    axis.Normalize();
    if (!test(axis)) {
        return false;
    }
    return AddContacts(a, b, frameA, frameB, sat, info);
}

bool eCollision::BoxSphere(const eBoxShape& a, const eSphereShape& b, const mOCS& frameA, const mOCS& frameB,
                           eCollisionContactInfo* info)
{
    IncrementStat("NP_BoxSphere");
    const mVec3 axis = PointRegionAxis(frameA, a.GetHalfExtents(), frameB.origin);
    eSeparatingAxis sat(info);
    if (!sat.Test(axis, eSeparatingAxis::Box(frameA, a.GetHalfExtents(), axis),
                  eSeparatingAxis::Sphere(frameB.origin, b.GetRadius(), axis))) {
        return false;
    }
    return AddContacts(a, b, frameA, frameB, sat, info);
}

bool eCollision::BoxCapsule(const eBoxShape& a, const eCapsuleShape& b, const mOCS& frameA, const mOCS& frameB,
                            eCollisionContactInfo* info)
{
    IncrementStat("NP_BoxCapsule");
    const CapsuleSegment segment(b, frameB);
    const mVec3& halfExtents = a.GetHalfExtents();
    eSeparatingAxis sat(info);
    const auto test = [&](const mVec3& axis) {
        return sat.Test(axis, eSeparatingAxis::Box(frameA, halfExtents, axis), CapsuleInterval(segment, b, axis));
    };
    for (int i = 0; i < 3; ++i) {
        mVec3 axis;
        axis.Cross(frameA.basis[i], frameB.basis[2]);
        if (eSeparatingAxis::NormalizeComputed(&axis) > 0.0f && !test(axis)) {
            return false;
        }
    }
    for (const mVec3* end : {&segment.upper, &segment.lower}) {
        if (!test(PointRegionAxis(frameA, halfExtents, *end))) {
            return false;
        }
    }
    // A box corner beside the inside of the segment is apart from it only along the
    // perpendicular between them, which none of the axes above need be: without it a
    // capsule passing a corner touches from a gap of several centimetres. Only the corner
    // nearest the segment can be the one; the search runs in the box's own coordinates.
    mVec3 nearestAxis = NearestCornerToSegment(frameA, halfExtents, segment);
    if (eSeparatingAxis::NormalizeComputed(&nearestAxis) > 0.0f && !test(nearestAxis)) {
        return false;
    }
    return AddContacts(a, b, frameA, frameB, sat, info);
}

bool eCollision::BoxBox(const eBoxShape& a, const eBoxShape& b, const mOCS& frameA, const mOCS& frameB,
                        eCollisionContactInfo* info)
{
    IncrementStat("NP_BoxBox");
    const mVec3& halfA = a.GetHalfExtents();
    const mVec3& halfB = b.GetHalfExtents();
    const mBasis& rowsA = frameA.basis;
    const mBasis& rowsB = frameB.basis;
    mVec3 offset;
    offset.Sub(frameB.origin, frameA.origin);
    // The rows of both frames are unit and square to each other, so every extent on the
    // fifteen axes comes from the cosines between A's rows and B's.
    float cosines[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            cosines[i][j] = std::fabs(rowsA[i].Dot(rowsB[j]));
        }
    }
    eSeparatingAxis sat(info);
    for (int i = 0; i < 3; ++i) {
        const float extentB = halfB.x * cosines[i][0] + halfB.y * cosines[i][1] + halfB.z * cosines[i][2];
        if (!sat.TestSpan(rowsA[i], offset.Dot(rowsA[i]), halfA[i] + extentB)) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float extentA = halfA.x * cosines[0][j] + halfA.y * cosines[1][j] + halfA.z * cosines[2][j];
        if (!sat.TestSpan(rowsB[j], offset.Dot(rowsB[j]), extentA + halfB[j])) {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            mVec3 axis;
            axis.Cross(rowsA[i], rowsB[j]);
            const float length = eSeparatingAxis::NormalizeComputed(&axis);
            if (length == 0.0f) {
                continue;
            }
            const float inverse = 1.0f / length;
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // On A.i × B.j, A's row k stands at the cosine between B.j and A's third row.
            const float extentA = halfA[i1] * cosines[i2][j] + halfA[i2] * cosines[i1][j];
            const float extentB = halfB[j1] * cosines[i][j2] + halfB[j2] * cosines[i][j1];
            if (!sat.TestSpan(axis, offset.Dot(axis), (extentA + extentB) * inverse)) {
                return false;
            }
        }
    }
    return AddContacts(a, b, frameA, frameB, sat, info);
}
