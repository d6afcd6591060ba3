// Contact generation: the feature-pair routines of the contact table, the two clippers
// and the line–cylinder intersection they share.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "mAlgebra/mLine.h"
#include "mAlgebra/mOCS.h"
#include "mAlgebra/mPolygonClip.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// Turns two support features (point, edge, triangle, face or circle) into pairs of contact points
// for a normal and depth that are already known. GenerateContacts picks a routine from
// s_contactFunc by the two kinds and copies its results into the contact info; a static object
// fills that table at load time. Simple pairs are worked out directly, while Clip cuts a feature
// against the sides of a polygon and ClipCircle combines a polygon with a disc. Routines give
// pointA for their first argument and pointB for their second, so those that pass their arguments
// to Clip in reverse must swap the points back. Result buffers must hold kMaxResults entries.
eCollision::ContactFunc eCollision::s_contactFunc[5][5];

// Fills the table while the library loads, before anything can collide.
struct eCollisionContactTableInit {
    eCollisionContactTableInit() { eCollision::InitContactFunctions(); }
};
static const eCollisionContactTableInit s_contactTableInit;

namespace {

using Kind = eCollisionSupport::eKind;

constexpr float kMatchTolerance = 1e-4f; // a clipped point this close to a corner is that corner
// Compared with two different quantities: the squared length of the cross product of two edge
// vectors in GetEdgeEdgePoints, and the sine of the angle between line and axis in
// IntersectCylinder.
constexpr float kParallelTolerance = 1e-5f;
// Equal to the result limit, so a fully clipped polygon always fits a result buffer.
constexpr int kMaxPolygon = eCollision::kMaxResults;

const mVec3& FeatureVertex(const eCollisionSupport* support, int i)
{
    return support->GetFeatureVertex(i);
}

// The unit normal of the plane through a support's first three feature vertices.
mVec3 SupportNormal(const eCollisionSupport* support)
{
    mVec3 normal;
    normal.MakeNormal(FeatureVertex(support, 0), FeatureVertex(support, 1), FeatureVertex(support, 2));
    return normal;
}

// Moves the point along the normal by its signed distance from the plane, so the normal must have
// unit length. With normal (0, 0, 1) and offset 2, a point at z = 5 is 3 away and lands at z = 2.
mVec3 ProjectOntoPlane(const mVec3& point, const mVec3& normal, float offset)
{
    mVec3 projected;
    projected.AddScaled(point, normal, -(normal.Dot(point) - offset));
    return projected;
}

// The foot is not limited to the disc: a point further from the axis than the radius stays that
// far out.
mVec3 ProjectOntoCirclePlane(const mVec3& point, const eCollisionSupport* circle)
{
    const mVec3& normal = circle->circleFrame.basis[2];
    return ProjectOntoPlane(point, normal, normal.Dot(circle->circleFrame.origin));
}

mVec3 ClosestOnSegment(const mVec3& a, const mVec3& b, const mVec3& p)
{
    mVec3 closest;
    mLine::FindClosestPointOnSegment(a, b, p, &closest);
    return closest;
}

// The rim point k of a circle: +y, -y, +x, -x of its frame, in that order.
mVec3 RimPoint(const eCollisionSupport* circle, int k)
{
    // The index k also goes into the contact features written by addRim and ClipCircle, so
    // reordering these rows changes which id a rim point carries.
    static constexpr int kRow[4] = {1, 1, 0, 0};
    static constexpr float kSign[4] = {1.0f, -1.0f, 1.0f, -1.0f};
    mVec3 point;
    point.AddScaled(circle->circleFrame.origin, circle->circleFrame.basis[kRow[k]], kSign[k] * circle->circleRadius);
    return point;
}

// The unit direction and length of the segment a → b; a zero direction for a point.
float SegmentDirection(const mVec3& a, const mVec3& b, mVec3* outDir)
{
    outDir->Sub(b, a);
    return outDir->Normalize();
}

// Appends results to a caller's buffer of kMaxResults, dropping what does not fit.
class ResultList {
public:
    explicit ResultList(eContactResult* out) : m_out(out) {}

    eContactResult* Add(const mVec3& pointA, const mVec3& pointB)
    {
        // Null means the buffer is full. The longer overload then ignores the point, and Clip ends
        // its loop.
        if (m_count == eCollision::kMaxResults) {
            return nullptr;
        }
        eContactResult* result = &m_out[m_count++];
        result->pointA = pointA;
        result->pointB = pointB;
        // The caller's buffer may hold old data, so the feature starts from its default until
        // someone sets it.
        result->feature = eContactFeature();
        return result;
    }
    void Add(const mVec3& pointA, const mVec3& pointB, int kindA, int a0, int a1, int kindB, int b0, int b1)
    {
        if (eContactResult* result = Add(pointA, pointB)) {
            result->feature.Set(kindA, a0, a1, kindB, b0, b1);
        }
    }
    int Count() const { return m_count; }
    eContactResult* Data() const { return m_out; }

private:
    eContactResult* m_out;
    int m_count = 0;
};

// One corner of a polygon being clipped, with the tag it will carry.
struct ClipPoint {
    mVec3 point;
    eContactFeature feature;
};

// The corners are kept in order around the polygon, since Clip treats neighbours in the array as
// joined by a side.
struct ClipPolygon {
    ClipPoint points[kMaxPolygon];
    int count = 0;

    void Add(const mVec3& point, const eContactFeature& feature)
    {
        // The limit also protects the distance array in Clip, which has kMaxPolygon entries and is
        // indexed by corner.
        if (count < kMaxPolygon) {
            points[count].point = point;
            points[count].feature = feature;
            ++count;
        }
    }
};

} // namespace

// Each unordered pair of the five kinds gets exactly one entry, 15 in all. GenerateContacts
// depends on this: when it finds null it calls the mirrored entry without testing it, so a new
// kind needs an entry against every other kind and itself.
void eCollision::InitContactFunctions()
{
    for (auto& row : s_contactFunc) {
        std::fill(std::begin(row), std::end(row), nullptr);
    }
    s_contactFunc[Kind::kPoint][Kind::kPoint] = GetPointPointContacts;
    s_contactFunc[Kind::kPoint][Kind::kEdge] = GetPointEdgeContacts;
    s_contactFunc[Kind::kPoint][Kind::kTriangle] = GetPointTriContacts;
    // A face can share the triangle routine because that routine reads only the plane of the first
    // three vertices and the face id.
    s_contactFunc[Kind::kPoint][Kind::kFace] = GetPointTriContacts;
    s_contactFunc[Kind::kPoint][Kind::kCircle] = GetPointCircleContacts;
    s_contactFunc[Kind::kEdge][Kind::kEdge] = GetEdgeEdgeContacts;
    s_contactFunc[Kind::kEdge][Kind::kTriangle] = GetEdgeTriContacts;
    s_contactFunc[Kind::kEdge][Kind::kFace] = GetEdgeFaceContacts;
    s_contactFunc[Kind::kEdge][Kind::kCircle] = GetEdgeCircleContacts;
    s_contactFunc[Kind::kTriangle][Kind::kTriangle] = GetTriTriContacts;
    s_contactFunc[Kind::kTriangle][Kind::kFace] = GetTriFaceContacts;
    s_contactFunc[Kind::kTriangle][Kind::kCircle] = GetTriCircleContacts;
    s_contactFunc[Kind::kFace][Kind::kFace] = GetFaceFaceContacts;
    s_contactFunc[Kind::kFace][Kind::kCircle] = GetFaceCircleContacts;
    s_contactFunc[Kind::kCircle][Kind::kCircle] = GetCircleCircleContacts;
}

// Both supports must be given in the same frame. If transform is set, frame carries the points and
// the normal on to the frame the contacts are wanted in. All contacts of one call share one normal
// and one depth; only points and features differ.
void eCollision::GenerateContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                  eCollisionContactInfo* info, const mVec3& normal, float depth, bool transform,
                                  const mOCS& frame)
{
    eContactResult results[kMaxResults];
    int count;
    if (ContactFunc func = s_contactFunc[first->kind][second->kind]) {
        count = func(first, second, results);
    } else {
        // Only the upper triangle is filled; the points stay in the routine's order.
        count = s_contactFunc[second->kind][first->kind](second, first, results);
    }

    mVec3 placedNormal = normal;
    if (transform) {
        placedNormal.XformVec(normal, frame);
    }
    for (int i = 0; i < count; ++i) {
        eCollisionContact* const contact = info->NewContact();
        // No more room in the contact info: the contacts already written stay and the rest are
        // given up.
        if (contact == nullptr) {
            break;
        }
        contact->normal = placedNormal;
        contact->depth = depth;
        contact->pointA = results[i].pointA;
        contact->pointB = results[i].pointB;
        if (transform) {
            contact->pointA.Xform(contact->pointA, frame);
            contact->pointB.Xform(contact->pointB, frame);
        }
        contact->feature = results[i].feature;
    }
}

int eCollision::GetPointPointContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                      eContactResult* out)
{
    ResultList results(out);
    results.Add(FeatureVertex(first, 0), FeatureVertex(second, 0), first->kind, first->featureIds[0], 0,
                second->kind, second->featureIds[0], 0);
    return results.Count();
}

// The point on the edge is the closest one of the segment, not of its infinite line, so a point
// past an end is paired with that end vertex.
int eCollision::GetPointEdgeContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                     eContactResult* out)
{
    // An edge with no flag set yields no contacts; the other edge routines make the same test
    // first.
    if (second->edgeFlags == 0) {
        return 0;
    }
    ResultList results(out);
    const mVec3& point = FeatureVertex(first, 0);
    results.Add(point, ClosestOnSegment(FeatureVertex(second, 0), FeatureVertex(second, 1), point), first->kind,
                first->featureIds[0], 0, second->kind, second->featureIds[0], second->featureIds[1]);
    return results.Count();
}

// The second point is the foot on the triangle's plane and is not tested against its sides. The
// feature names the face rather than its vertices, so it stays the same while the point slides
// across it.
int eCollision::GetPointTriContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                    eContactResult* out)
{
    ResultList results(out);
    const mVec3 normal = SupportNormal(second);
    const mVec3& point = FeatureVertex(first, 0);
    results.Add(point, ProjectOntoPlane(point, normal, normal.Dot(FeatureVertex(second, 0))), first->kind,
                first->featureIds[0], 0, second->kind, second->faceId, 0);
    return results.Count();
}

int eCollision::GetPointCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                       eContactResult* out)
{
    ResultList results(out);
    const mVec3& point = FeatureVertex(first, 0);
    results.Add(point, ProjectOntoCirclePlane(point, second), first->kind, first->featureIds[0], 0, second->kind,
                second->faceId, 0);
    return results.Count();
}

int eCollision::GetEdgeEdgeContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                    eContactResult* out)
{
    if (first->edgeFlags == 0 || second->edgeFlags == 0) {
        return 0;
    }
    const mVec3& b0 = FeatureVertex(second, 0);
    const mVec3& b1 = FeatureVertex(second, 1);
    mVec3 onFirst[2];
    const int count = GetEdgeEdgePoints(FeatureVertex(first, 0), FeatureVertex(first, 1), b0, b1, onFirst);
    ResultList results(out);
    // GetEdgeEdgePoints gives points on the first edge only; each is matched here with the closest
    // point of the second. Crossing edges give one contact, overlapping parallel ones two.
    for (int k = 0; k < count; ++k) {
        results.Add(onFirst[k], ClosestOnSegment(b0, b1, onFirst[k]), first->kind, first->featureIds[0],
                    first->featureIds[1], second->kind, second->featureIds[0], second->featureIds[1]);
    }
    return results.Count();
}

// Finds where the first edge passes closest to the line of the second, or the two ends of their
// overlap when they are parallel. Returns how many entries of onFirst were written: 0, 1 or 2.
int eCollision::GetEdgeEdgePoints(const mVec3& a0, const mVec3& a1, const mVec3& b0, const mVec3& b1,
                                  mVec3 onFirst[2])
{
    mVec3 dA, dB;
    dA.Sub(a1, a0);
    dB.Sub(b1, b0);
    mVec3 c, m;
    c.Cross(dA, dB);
    // m is square to the second edge and to the common perpendicular c, so the plane through b0
    // with normal m holds the second line and cuts the first where the two lines are closest. Its
    // dot product with dA equals minus the squared length of c, which is why it vanishes for
    // parallel edges.
    m.Cross(c, dB);

    const float mDotA = m.Dot(dA);
    if (std::fabs(mDotA) <= kParallelTolerance) {
        mVec3 u = dA;
        u.Normalize();
        mVec3 fromA0;
        const float firstHi = u.Dot(dA);
        fromA0.Sub(b0, a0);
        const float secondStart = u.Dot(fromA0);
        fromA0.Sub(b1, a0);
        const float secondEnd = u.Dot(fromA0);
        // Both edges become intervals along u, measured from a0. With the first edge from 0 to 4
        // and the second from 6 back to 2, lo = max(0, 2) = 2 and hi = min(4, 6) = 4. The inner
        // min and max are needed because the second edge may run the opposite way.
        const float lo = std::max(std::min(0.0f, firstHi), std::min(secondStart, secondEnd));
        const float hi = std::min(std::max(0.0f, firstHi), std::max(secondStart, secondEnd));
        if (lo > hi) {
            return 0;
        }
        onFirst[0].AddScaled(a0, u, lo);
        onFirst[1].AddScaled(a0, u, hi);
        return 2;
    }
    // For a0 = (0, 0, 0), a1 = (4, 0, 0), b0 = (1, -1, 1) and b1 = (1, 1, 1), m is (-16, 0, 0), so
    // t = -16 / -64 = 0.25 and the point is (1, 0, 0). The clamp keeps it on the first edge.
    const float t = std::clamp((m.Dot(b0) - m.Dot(a0)) / mDotA, 0.0f, 1.0f);
    onFirst[0].AddScaled(a0, dA, t);
    return 1;
}

int eCollision::GetEdgeCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                      eContactResult* out)
{
    if (first->edgeFlags == 0) {
        return 0;
    }
    const mVec3& a0 = FeatureVertex(first, 0);
    const mVec3& a1 = FeatureVertex(first, 1);
    mVec3 u;
    // The direction has unit length, so tIn and tOut are distances from a0 and can be compared
    // directly with length.
    const float length = SegmentDirection(a0, a1, &u);
    float tIn, tOut;
    if (!IntersectCylinder(second->circleFrame.basis[2], second->circleFrame.origin, second->circleRadius, a0, u,
                           &tIn, &tOut)) {
        return 0;
    }
    const int e0 = first->featureIds[0];
    const int e1 = first->featureIds[1];
    const int circle = second->kind;
    const int face = second->faceId;
    ResultList results(out);
    const auto add = [&](const mVec3& onEdge, int kindA, int kindB, int b1) {
        results.Add(onEdge, ProjectOntoCirclePlane(onEdge, second), kindA, e0, e1, kindB, face, b1);
    };
    mVec3 point;
    // The line only touches the cylinder, so entry and exit are one point and a second contact
    // would repeat it.
    if (tIn == tOut && tIn >= 0.0f && tOut <= length) {
        point.AddScaled(a0, u, tIn);
        add(point, Kind::kPoint, circle, 0);
        return results.Count();
    }
    // Each end of the contact is either an end of the edge or a rim crossing, with index 0 for
    // entry and 1 for exit. With a0 at x = -5, a1 at x = 2 and a disc of radius 3 about x = 0, tIn
    // = 2 gives the crossing at x = -3, while tOut = 8 exceeds the length 7 and gives a1.
    if (tIn <= 0.0f) {
        add(a0, first->kind, circle, 0);
    } else {
        point.AddScaled(a0, u, tIn);
        add(point, first->kind, Kind::kEdge, 0);
    }
    if (tOut >= length) {
        add(a1, first->kind, circle, 0);
    } else {
        point.AddScaled(a0, u, tOut);
        add(point, first->kind, Kind::kEdge, 1);
    }
    return results.Count();
}

int eCollision::GetEdgeTriContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                   eContactResult* out)
{
    if (first->edgeFlags == 0) {
        return 0;
    }
    // The triangle is the reference here although it is the second argument, so Clip puts its
    // points in pointA. The loop below exchanges the points but leaves the features in Clip's
    // order.
    const int count = Clip(second, first, out, second->edgeFlags);
    for (int i = 0; i < count; ++i) {
        std::swap(out[i].pointA, out[i].pointB);
    }
    return count;
}

int eCollision::GetEdgeFaceContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                    eContactResult* out)
{
    if (first->edgeFlags == 0) {
        return 0;
    }
    // Unlike a triangle, a face passes kAllEdges and ignores its own edge flags, so the mask holds
    // back none of its crossings.
    const int count = Clip(second, first, out, eCollisionSupport::kAllEdges);
    for (int i = 0; i < count; ++i) {
        std::swap(out[i].pointA, out[i].pointB);
    }
    return count;
}

int eCollision::GetTriTriContacts(const eCollisionSupport*, const eCollisionSupport*, eContactResult*)
{
    return 0;
}

int eCollision::GetTriFaceContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                   eContactResult* out)
{
    // The triangle comes first and is also the reference, so the points need no swap.
    return Clip(first, second, out, first->edgeFlags);
}

int eCollision::GetTriCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                     eContactResult* out)
{
    return ClipCircle(first, second, out, first->edgeFlags);
}

int eCollision::GetFaceFaceContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                    eContactResult* out)
{
    return Clip(first, second, out, eCollisionSupport::kAllEdges);
}

int eCollision::GetFaceCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                      eContactResult* out)
{
    return ClipCircle(first, second, out, eCollisionSupport::kAllEdges);
}

// Handles one disc inside the other with four rim samples of the inner one, and overlapping
// outlines with four points around the shared area. Discs further apart than the sum of their
// radii give no contacts.
int eCollision::GetCircleCircleContacts(const eCollisionSupport* first, const eCollisionSupport* second,
                                        eContactResult* out)
{
    const mVec3& cA = first->circleFrame.origin;
    const mVec3& cB = second->circleFrame.origin;
    const float rA = first->circleRadius;
    const float rB = second->circleRadius;
    mVec3 n;
    const float dist = SegmentDirection(cA, cB, &n);

    ResultList results(out);
    // Each rim point of the inner disc, paired with its foot on the outer disc's plane.
    const auto addRim = [&](const eCollisionSupport* inner, const eCollisionSupport* outer, bool innerFirst) {
        for (int k = 0; k < 4; ++k) {
            const mVec3 rim = RimPoint(inner, k);
            const mVec3 foot = ProjectOntoCirclePlane(rim, outer);
            // Whichever disc is the inner one, pointA must belong to the first.
            results.Add(innerFirst ? rim : foot, innerFirst ? foot : rim, first->kind, first->faceId, k,
                        second->kind, second->faceId, k);
        }
    };
    // Concentric discs of equal radius have no crossing to work out: their rims coincide,
    // so the first disc's rim samples stand for both.
    if (rA + dist < rB || (dist == 0.0f && rA == rB)) {
        addRim(first, second, true);
    } else if (rB + dist < rA) {
        // This branch and the one above also take every case with equal centres, so dist is above
        // zero when the next branch divides by it.
        addRim(second, first, false);
    } else if (dist <= rA + rB && std::fabs(rA - rB) <= dist) {
        // a is the distance from cA along n to the chord through both rim crossings, h half that
        // chord. Radii 5 and 5 with centres 6 apart give a = 36 / 12 = 3 and h = sqrt(25 - 9) = 4.
        // When the rims just touch, rounding can push the root's argument below zero, hence the
        // max.
        const float a = (rA * rA - rB * rB + dist * dist) / (2.0f * dist);
        const float h = std::sqrt(std::max(0.0f, rA * rA - a * a));
        mVec3 w;
        w.Cross(first->circleFrame.basis[2], n);
        mVec3 points[4];
        // The first two points are where each rim reaches deepest into the other disc along the
        // line of centres; the last two are the rim crossings.
        points[0].AddScaled(cA, n, rA);
        points[1].AddScaled(cB, n, -rB);
        points[2].AddScaled(cA, 1.0f, n, a, w, h);
        points[3].AddScaled(cA, 1.0f, n, a, w, -h);
        for (int k = 0; k < 4; ++k) {
            results.Add(points[k], ProjectOntoCirclePlane(points[k], second), Kind::kEdge, first->faceId, k,
                        Kind::kEdge, second->faceId, k);
        }
    }
    return results.Count();
}

// Cuts the incident feature by the side planes of the reference polygon, one side per pass, each
// pass reading one buffer and filling the other. What survives becomes pointB, and its foot on the
// reference plane pointA. The reference needs at least three vertices, the first three not in one
// line; the incident may be a plain edge.
int eCollision::Clip(const eCollisionSupport* reference, const eCollisionSupport* incident, eContactResult* out,
                     unsigned edgeMask)
{
    ClipPolygon buffers[2];
    ClipPolygon* current = &buffers[0];
    ClipPolygon* next = &buffers[1];
    eContactFeature feature {};
    for (int k = 0; k < incident->numFeatureIds; ++k) {
        // Until a cut replaces it, a corner is tagged as a vertex of the incident feature against
        // the reference face.
        feature.Set(reference->kind, reference->faceId, 0, Kind::kPoint, incident->featureIds[k], 0);
        current->Add(FeatureVertex(incident, k), feature);
    }

    const mVec3 normal = SupportNormal(reference);
    const float offset = normal.Dot(FeatureVertex(reference, 0));
    const int sides = reference->numFeatureIds;
    for (int i = 0; i < sides; ++i) {
        const int j = i + 1 == sides ? 0 : i + 1;
        mVec3 edge, side;
        edge.Sub(FeatureVertex(reference, i), FeatureVertex(reference, j));
        // side points into the polygon when its vertices run counter-clockwise about normal, so
        // positive distances are inside. It is not normalized: the side from (0, 0, 0) to (2, 0,
        // 0) with normal +z gives (0, 2, 0), and a point at y = 3 gets 6, not 3.
        side.Cross(edge, normal);
        const float sideOffset = side.Dot(FeatureVertex(reference, i));
        // A side missing from the mask still removes the corners outside it but adds no points of
        // its own. The i < 32 test comes first because shifting a 32-bit value by 32 or more is
        // undefined.
        const bool addCrossings = i < 32 && (edgeMask & (1u << i)) != 0;

        float distance[kMaxPolygon];
        for (int k = 0; k < current->count; ++k) {
            distance[k] = side.Dot(current->points[k].point) - sideOffset;
        }
        next->count = 0;
        const ClipPoint* const points = current->points;
        const auto keep = [&](int k) { next->Add(points[k].point, points[k].feature); };
        const auto cut = [&](int k, int l) {
            if (addCrossings) {
                // k and l are positions in the polygon of this pass, not vertex ids of the
                // incident feature.
                feature.Set(Kind::kEdge, reference->featureIds[i], reference->featureIds[j], Kind::kEdge, k, l);
                next->Add(mPolygonClip::CutAlongNormal(points[k].point, points[l].point, side, distance[k]), feature);
            }
        };
        mPolygonClip::Walk(distance, current->count, mPolygonClip::mTies_Strict, keep, cut);
        // The incident feature lies wholly beyond this side, or nothing was added in place of what
        // was removed, so there is no contact to report.
        if (next->count == 0) {
            return 0;
        }
        std::swap(current, next);
    }

    ResultList results(out);
    for (int k = 0; k < current->count; ++k) {
        const mVec3& point = current->points[k].point;
        eContactResult* result = results.Add(ProjectOntoPlane(point, normal, offset), point);
        if (!result) {
            break;
        }
        result->feature = current->points[k].feature;
        for (int q = 0; q < sides; ++q) {
            // A point on a reference corner may have been tagged by either of the two sides that
            // meet there. Naming the corner itself makes the tag independent of which side cut it.
            if (result->pointA.ApproxEqual(FeatureVertex(reference, q), kMatchTolerance)) {
                result->feature.Set(Kind::kPoint, reference->featureIds[q], 0, Kind::kFace, incident->faceId, 0);
            }
        }
    }
    return results.Count();
}

// Gathers the outline of the shared area from three sources: polygon corners inside the circle's
// cylinder, crossings of the sides with that cylinder, and rim points inside the polygon. Rim
// points come last, so they are the first to be lost when the buffer fills.
int eCollision::ClipCircle(const eCollisionSupport* polygon, const eCollisionSupport* circle, eContactResult* out,
                           unsigned edgeMask)
{
    const mVec3 normal = SupportNormal(polygon);
    const float offset = normal.Dot(FeatureVertex(polygon, 0));
    const mVec3& centre = circle->circleFrame.origin;
    const mVec3& axis = circle->circleFrame.basis[2];
    const float radius = circle->circleRadius;
    mVec3 axisEnd;
    axisEnd.Add(centre, axis);
    // Measures the distance to the circle's axis, so height above the disc does not matter. A
    // point exactly on the cylinder counts as outside.
    const auto inside = [&](const mVec3& p) {
        mVec3 foot;
        mLine::FindClosestPointOnLine(centre, axisEnd, p, &foot);
        return p.DistanceSquared(foot) < radius * radius;
    };

    const int face = circle->faceId;
    const int sides = polygon->numFeatureIds;
    mVec3 sideNormals[eCollisionSupport::kMaxVertices];
    float sideOffsets[eCollisionSupport::kMaxVertices];
    ResultList results(out);
    for (int i = 0; i < sides; ++i) {
        const int j = (i + 1) % sides;
        const int idI = polygon->featureIds[i];
        const int idJ = polygon->featureIds[j];
        const mVec3& p = FeatureVertex(polygon, i);
        const mVec3& q = FeatureVertex(polygon, j);
        mVec3 edge;
        edge.Sub(q, p);
        // These normals point out of the polygon, opposite to those in Clip. They must be stored
        // before the continue below, because the rim test reads the entry of every side.
        sideNormals[i].Cross(edge, normal);
        sideNormals[i].Normalize();
        sideOffsets[i] = sideNormals[i].Dot(p);

        const bool pInside = inside(p);
        const bool qInside = inside(q);
        if (pInside) {
            results.Add(p, p, Kind::kCircle, face, 0, Kind::kPoint, idI, 0);
        }
        mVec3 u;
        const float length = SegmentDirection(p, q, &u);
        float tIn, tOut;
        // Only the crossings are skipped here; the corner p has already been added. tIn and tOut
        // hold no values after a failed intersection, so nothing below may run in that case.
        if (!IntersectCylinder(axis, centre, radius, p, u, &tIn, &tOut) || !(i < 32 && (edgeMask & (1u << i)))) {
            continue;
        }
        mVec3 point;
        if (pInside && !qInside) {
            point.AddScaled(p, u, tOut);
            results.Add(point, point, Kind::kCircle, face, 0, Kind::kEdge, idI, idJ);
        } else if (qInside && !pInside) {
            point.AddScaled(p, u, tIn);
            results.Add(point, point, Kind::kCircle, face, 0, Kind::kEdge, idI, idJ);
        } else if (!pInside && !qInside && tIn >= 0.0f && tOut <= length) {
            point.AddScaled(p, u, tIn);
            results.Add(point, point, Kind::kEdge, face, 0, Kind::kEdge, idI, idJ);
            point.AddScaled(p, u, tOut);
            results.Add(point, point, Kind::kEdge, face, 1, Kind::kEdge, idI, idJ);
        }
    }

    // These samples supply the contacts when the disc lies inside the polygon and no side reaches
    // it. A rim point exactly on a side counts as within.
    for (int k = 0; k < 4; ++k) {
        const mVec3 rim = RimPoint(circle, k);
        bool within = true;
        for (int i = 0; i < sides && within; ++i) {
            within = sideNormals[i].Dot(rim) - sideOffsets[i] <= 0.0f;
        }
        if (within) {
            results.Add(rim, rim, polygon->kind, polygon->faceId, k, circle->kind, face, k);
        }
    }

    eContactResult* result = results.Data();
    for (int i = 0; i < results.Count(); ++i) {
        // Up to here pointA was only a copy of pointB; now it becomes the foot on the polygon's
        // plane.
        result[i].pointA = ProjectOntoPlane(result[i].pointB, normal, offset);
    }
    return results.Count();
}

// Intersects an infinite line with an endless cylinder, so callers must limit the result to their
// segment themselves. direction and axis must have unit length. On success tIn is never greater
// than tOut, and they are equal for a line that just touches; on failure neither is written.
bool eCollision::IntersectCylinder(const mVec3& axis, const mVec3& centre, float radius, const mVec3& origin,
                                   const mVec3& direction, float* tIn, float* tOut)
{
    mVec3 rc;
    rc.Sub(origin, centre);
    mVec3 n;
    n.Cross(direction, axis);
    const float ln = n.Normalize();
    // A line along the axis (or no line at all) has no entry and exit to work out; the
    // divisions below would give NaN.
    if (ln <= kParallelTolerance) {
        return false;
    }
    // n is the unit common perpendicular of line and axis, so this is the shortest distance
    // between them.
    const float dd = std::fabs(rc.Dot(n));
    if (dd > radius) {
        return false;
    }
    mVec3 o;
    o.Cross(rc, axis);
    const float t = -o.Dot(n) / ln;
    mVec3 o2;
    o2.Cross(n, axis);
    o2.Normalize();
    // t is where the line passes closest to the axis and s half the length inside. For axis z
    // through the origin, radius 5, a line from (-10, 3, 2) along +x has dd = 3, t = 10 and s =
    // sqrt(25 - 9) = 4, so it enters at 6 and leaves at 14, at x = -4 and x = 4. Dividing by the
    // dot product lengthens s for lines slanted toward the axis, and fabs removes the sign of o2.
    const float s = std::fabs(std::sqrt(std::max(0.0f, radius * radius - dd * dd)) / direction.Dot(o2));
    *tIn = t - s;
    *tOut = t + s;
    return true;
}
