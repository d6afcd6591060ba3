// The sphere, capsule and box pair tests: separating axes in a fixed order, then the
// contacts of the two facing features.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"
#include "eSeparatingAxis.h"
#include "mAlgebra/mSegmentNearest.h"

#include <algorithm>
#include <array>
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
    return mSegmentNearest(from, to).To(p);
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
    const int edgeRow = side[0] == 0 ? 0 : (side[1] == 0 ? 1 : (side[2] == 0 ? 2 : -1));
    mVec3 axis(0.0f);
    if (edgeRow < 0) {
        mVec3 nearest = box.origin;
        for (int i = 0; i < 3; ++i) {
            nearest.AddScaled(box.basis[i], static_cast<float>(side[i]) * halfExtents[i]);
        }
        axis.Sub(point, nearest);
    } else {
        // Beside an edge: the perpendicular from the edge, made of the two rows across it.
        for (int i = 0; i < 3; ++i) {
            if (i != edgeRow) {
                axis.AddScaled(box.basis[i], local[i] - static_cast<float>(side[i]) * halfExtents[i]);
            }
        }
    }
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

using Kind = eCollisionSupport::eKind;

// The feature of a shape that faces its partner, as the shape's support feature names it
// (the same kind, ids and points), holding only the points the feature is made of.
struct FacingFeature {
    int kind = Kind::kPoint; // a point, an edge or a box face
    int count = 1; // points held: 1, 2 or 4 (1 for a face held for its plane alone)
    int ids[4] = {0, 0, 0, 0}; // the support's feature ids of the points
    int face = 0; // a face's number on its box
    mVec3 faceNormal; // a face's row, either way along it
    mVec3 points[4];
};

// The numbers of the box corners by their signs, a bit per axis set for +1.
constexpr std::array<int, 8> kBoxCornerBySigns = [] {
    std::array<int, 8> table {};
    for (int k = 0; k < 8; ++k) {
        const int* const signs = eBoxShape::kCornerSigns[k];
        table[(signs[0] > 0 ? 4 : 0) + (signs[1] > 0 ? 2 : 0) + (signs[2] > 0 ? 1 : 0)] = k;
    }
    return table;
}();

int BoxCornerWithSigns(const int signs[3])
{
    return kBoxCornerBySigns[(signs[0] > 0 ? 4 : 0) + (signs[1] > 0 ? 2 : 0) + (signs[2] > 0 ? 1 : 0)];
}

// Corner k of a box as eBoxShape::GetCorners places it, from the rows scaled by the half
// extents.
constexpr std::array<std::array<float, 3>, 8> kBoxCornerSigns = [] {
    std::array<std::array<float, 3>, 8> table {};
    for (int k = 0; k < 8; ++k) {
        for (int i = 0; i < 3; ++i) {
            table[k][i] = float(eBoxShape::kCornerSigns[k][i]);
        }
    }
    return table;
}();

mVec3 BoxCorner(const mVec3 axes[3], const mVec3& origin, int k)
{
    const std::array<float, 3>& signs = kBoxCornerSigns[k];
    mVec3 corner;
    corner.AddScaled(axes[0], signs[0], axes[1], signs[1], axes[2], signs[2]);
    corner.Add(origin);
    return corner;
}

// The box's feature facing away from direction, by the rule of eBoxShape::GetSupport. A
// face facing a point needs only its plane: without wholeFace it holds its first corner
// alone.
FacingFeature BoxFacing(const eBoxShape& box, const mOCS& frame, const mVec3& direction, bool wholeFace)
{
    constexpr float kTolerance = eBoxShape::kSupportTolerance;
    mVec3 axes[3];
    float along[3];
    for (int i = 0; i < 3; ++i) {
        axes[i].Scale(frame.basis[i], box.GetHalfExtents()[i]);
        along[i] = direction.Dot(frame.basis[i]);
    }
    FacingFeature feature;
    const auto take = [&](int n, const int* ids) {
        feature.count = n;
        for (int k = 0; k < n; ++k) {
            feature.ids[k] = ids[k];
            feature.points[k] = BoxCorner(axes, frame.origin, ids[k]);
        }
    };
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(std::fabs(along[i]) - 1.0f) <= kTolerance) {
            feature.kind = Kind::kFace;
            feature.face = 2 * i + (along[i] >= 0.0f ? 1 : 0);
            feature.faceNormal = frame.basis[i];
            take(wholeFace ? 4 : 1, eBoxShape::kFaceCorners[feature.face]);
            return feature;
        }
    }
    int against[3];
    for (int i = 0; i < 3; ++i) {
        against[i] = along[i] >= 0.0f ? -1 : 1;
    }
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(along[i]) <= kTolerance) {
            int ends[2];
            against[i] = -1;
            ends[0] = BoxCornerWithSigns(against);
            against[i] = 1;
            ends[1] = BoxCornerWithSigns(against);
            feature.kind = Kind::kEdge;
            take(2, ends);
            return feature;
        }
    }
    const int corner = BoxCornerWithSigns(against);
    take(1, &corner);
    return feature;
}

// The capsule's feature facing away from direction, by the rule of
// eCapsuleShape::GetSupport: an end's point, or the side's edge from upper to lower.
FacingFeature CapsuleFacing(const eCapsuleShape& capsule, const CapsuleSegment& segment, const mOCS& frame,
                            const mVec3& direction)
{
    FacingFeature feature;
    const float d = direction.Dot(frame.basis[2]);
    if (std::fabs(d) > eCapsuleShape::kSupportTolerance) {
        feature.points[0].AddScaled(d > 0.0f ? segment.lower : segment.upper, direction, -capsule.GetRadius());
        return feature;
    }
    feature.kind = Kind::kEdge;
    feature.count = 2;
    feature.ids[1] = 1;
    feature.points[0].AddScaled(segment.upper, direction, -capsule.GetRadius());
    feature.points[1].AddScaled(segment.lower, direction, -capsule.GetRadius());
    return feature;
}

FacingFeature SphereFacing(const eSphereShape& sphere, const mOCS& frame, const mVec3& direction)
{
    FacingFeature feature;
    feature.points[0].AddScaled(frame.origin, direction, -sphere.GetRadius());
    return feature;
}

// The support the general contact builder takes for a feature: its points at their ids.
// The other vertices stay unset and uncounted; the builder reads only the feature's own.
void FillSupport(const FacingFeature& feature, eCollisionSupport* support)
{
    for (int k = 0; k < feature.count; ++k) {
        support->vertices[feature.ids[k]] = feature.points[k];
        support->featureIds[k] = feature.ids[k];
    }
    support->kind = feature.kind;
    support->numFeatureIds = feature.count;
    support->numVertices = 0;
    support->faceId = feature.face;
    support->edgeFlags = eCollisionSupport::kAllEdges;
}

mVec3 ProjectOntoFace(const mVec3& point, const FacingFeature& face)
{
    const mVec3& normal = face.faceNormal;
    mVec3 projected;
    projected.AddScaled(point, normal, -(normal.Dot(point) - normal.Dot(face.points[0])));
    return projected;
}

void AddPairContact(eCollisionContactInfo* info, const eSeparatingAxis& sat, const mVec3& pointA,
                    const mVec3& pointB, int kindA, int a0, int a1, int kindB, int b0, int b1)
{
    eCollisionContact* const contact = info->NewContact();
    if (contact == nullptr) {
        return;
    }
    contact->normal = sat.GetNormal();
    contact->depth = sat.GetDepth();
    contact->pointA = pointA;
    contact->pointB = pointB;
    contact->feature = eContactFeature();
    contact->feature.Set(kindA, a0, a1, kindB, b0, b1);
}

// The contacts of a point against its partner's feature, as the general builder's point
// routines give them, the point's pair first whichever shape it belongs to.
void AddPointContact(const FacingFeature& point, const FacingFeature& other, const eSeparatingAxis& sat,
                     eCollisionContactInfo* info)
{
    const mVec3& p = point.points[0];
    switch (other.kind) {
    case Kind::kPoint:
        AddPairContact(info, sat, p, other.points[0], Kind::kPoint, point.ids[0], 0, Kind::kPoint, other.ids[0], 0);
        return;
    case Kind::kEdge:
        AddPairContact(info, sat, p, NearestOnSegment(other.points[0], other.points[1], p), Kind::kPoint,
                       point.ids[0], 0, Kind::kEdge, other.ids[0], other.ids[1]);
        return;
    default:
        AddPairContact(info, sat, p, ProjectOntoFace(p, other), Kind::kPoint, point.ids[0], 0, Kind::kFace,
                       other.face, 0);
        return;
    }
}

// The contacts of two edges, as the general builder's edge pair gives them.
void AddEdgeContacts(const FacingFeature& a, const FacingFeature& b, const eSeparatingAxis& sat,
                     eCollisionContactInfo* info)
{
    mVec3 onA[2];
    const int count = eCollision::GetEdgeEdgePoints(a.points[0], a.points[1], b.points[0], b.points[1], onA);
    const mSegmentNearest onB(b.points[0], b.points[1]);
    for (int k = 0; k < count; ++k) {
        AddPairContact(info, sat, onA[k], onB.To(onA[k]), Kind::kEdge, a.ids[0], a.ids[1], Kind::kEdge, b.ids[0],
                       b.ids[1]);
    }
}

// Every axis overlapped: the facing features of both shapes give the contacts. A point
// against anything and two edges are worked out here; a face against an edge or a face
// goes through the general builder's clip.
void AddFacingContacts(const FacingFeature& a, const FacingFeature& b, const eSeparatingAxis& sat,
                       eCollisionContactInfo* info)
{
    if (a.kind == Kind::kPoint) {
        AddPointContact(a, b, sat, info);
        return;
    }
    if (b.kind == Kind::kPoint) {
        AddPointContact(b, a, sat, info);
        return;
    }
    if (a.kind == Kind::kEdge && b.kind == Kind::kEdge) {
        AddEdgeContacts(a, b, sat, info);
        return;
    }
    eCollisionSupport supportA;
    eCollisionSupport supportB;
    FillSupport(a, &supportA);
    FillSupport(b, &supportB);
    eCollision::GenerateContacts(&supportA, &supportB, info, sat.GetNormal(), sat.GetDepth(), false, mOCS::Identity());
}

} // namespace

bool eCollision::SphereSphere(const eSphereShape& a, const eSphereShape& b, const mOCS& frameA, const mOCS& frameB,
                              eCollisionContactInfo* info)
{
    static const eCollisionViewStat& s_calls = FindOrAddStat("NP_SphereSphere");
    IncrementStat(s_calls);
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
    const mVec3& normal = sat.GetNormal();
    AddPairContact(info, sat, SphereFacing(a, frameA, mNegated(normal)).points[0],
               SphereFacing(b, frameB, normal).points[0], Kind::kPoint, 0, 0, Kind::kPoint, 0, 0);
    return true;
}

bool eCollision::SphereCapsule(const eSphereShape& a, const eCapsuleShape& b, const mOCS& frameA,
                               const mOCS& frameB, eCollisionContactInfo* info)
{
    static const eCollisionViewStat& s_calls = FindOrAddStat("NP_SphereCapsule");
    IncrementStat(s_calls);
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
    const mVec3& normal = sat.GetNormal();
    AddFacingContacts(SphereFacing(a, frameA, mNegated(normal)), CapsuleFacing(b, segment, frameB, normal), sat, info);
    return true;
}

bool eCollision::CapsuleCapsule(const eCapsuleShape& a, const eCapsuleShape& b, const mOCS& frameA,
                                const mOCS& frameB, eCollisionContactInfo* info)
{
    static const eCollisionViewStat& s_calls = FindOrAddStat("NP_CapsuleCapsule");
    IncrementStat(s_calls);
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
    const mSegmentNearest onA(segA.upper, segA.lower);
    const mSegmentNearest onB(segB.upper, segB.lower);
    const mVec3 candidates[4][2] = {
        {onA.To(segB.upper), segB.upper},
        {onA.To(segB.lower), segB.lower},
        {onB.To(segA.upper), segA.upper},
        {onB.To(segA.lower), segA.lower},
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
    const mVec3& normal = sat.GetNormal();
    AddFacingContacts(CapsuleFacing(a, segA, frameA, mNegated(normal)), CapsuleFacing(b, segB, frameB, normal), sat,
                      info);
    return true;
}

bool eCollision::BoxSphere(const eBoxShape& a, const eSphereShape& b, const mOCS& frameA, const mOCS& frameB,
                           eCollisionContactInfo* info)
{
    static const eCollisionViewStat& s_calls = FindOrAddStat("NP_BoxSphere");
    IncrementStat(s_calls);
    const mVec3 axis = PointRegionAxis(frameA, a.GetHalfExtents(), frameB.origin);
    eSeparatingAxis sat(info);
    if (!sat.Test(axis, eSeparatingAxis::Box(frameA, a.GetHalfExtents(), axis),
                  eSeparatingAxis::Sphere(frameB.origin, b.GetRadius(), axis))) {
        return false;
    }
    const mVec3& normal = sat.GetNormal();
    AddFacingContacts(BoxFacing(a, frameA, mNegated(normal), false), SphereFacing(b, frameB, normal), sat, info);
    return true;
}

bool eCollision::BoxCapsule(const eBoxShape& a, const eCapsuleShape& b, const mOCS& frameA, const mOCS& frameB,
                            eCollisionContactInfo* info)
{
    static const eCollisionViewStat& s_calls = FindOrAddStat("NP_BoxCapsule");
    IncrementStat(s_calls);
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
    const mVec3& normal = sat.GetNormal();
    const FacingFeature side = CapsuleFacing(b, segment, frameB, normal);
    AddFacingContacts(BoxFacing(a, frameA, mNegated(normal), side.kind != Kind::kPoint), side, sat, info);
    return true;
}

bool eCollision::BoxBox(const eBoxShape& a, const eBoxShape& b, const mOCS& frameA, const mOCS& frameB,
                        eCollisionContactInfo* info)
{
    static const eCollisionViewStat& s_calls = FindOrAddStat("NP_BoxBox");
    IncrementStat(s_calls);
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
    const mVec3& normal = sat.GetNormal();
    AddFacingContacts(BoxFacing(a, frameA, mNegated(normal), true), BoxFacing(b, frameB, normal, true), sat, info);
    return true;
}
