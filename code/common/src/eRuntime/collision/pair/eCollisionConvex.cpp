// GJK on the Minkowski difference of two convex shapes, the expanding polytope that finds
// the shallowest way out of an overlap, and the generic convex pair test built on them.

#include "eRuntime/collision/eCollision.h"
#include "eRuntime/collision/eCollisionContactInfo.h"
#include "eRuntime/collision/eCollisionSupport.h"
#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mLine.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mTriangle.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

namespace {

constexpr float kConvergedSquared = 1e-12f;
constexpr float kEpaTolerance = 1e-5f;
// A starting tetrahedron whose volume is below this share of its longest edge cubed is
// taken as flat: its faces would not enclose the origin.
constexpr float kFlatVolume = 1e-6f;
constexpr uint32_t kAllTriangleFlags = 0xFF;

mVec3 CrossOf(const mVec3& a, const mVec3& b)
{
    mVec3 c;
    c.Cross(a, b);
    return c;
}

// (a × b) × a: the part of b square to a, pointing toward b; the direction from a line
// through the simplex toward the origin.
mVec3 TowardAcross(const mVec3& a, const mVec3& b)
{
    return CrossOf(CrossOf(a, b), a);
}

mVec3 NearestOnEdge(const mVec3& from, const mVec3& to, const mVec3& p)
{
    mVec3 nearest;
    mLine::FindClosestPointOnSegment(from, to, p, &nearest);
    return nearest;
}

void SetSimplex(mVec3* simplex, int* count, std::initializer_list<mVec3> points)
{
    int i = 0;
    for (const mVec3& p : points) {
        simplex[i++] = p;
    }
    *count = i;
}

void GJKCopySimplex(int count, const mVec3* simplex, int* countOut, mVec3* out)
{
    if (out == nullptr) {
        return;
    }
    std::copy(simplex, simplex + count, out);
    if (countOut != nullptr) {
        *countOut = count;
    }
}

// [B, A]: the segment keeps both points while the origin lies beyond A toward B.
bool UpdateSimplexLine(mVec3* simplex, int* count, mVec3* direction)
{
    const mVec3 a = simplex[1];
    const mVec3 ab = mDifference(simplex[0], a);
    const mVec3 ao = mNegated(a);
    if (ab.Dot(ao) > 0.0f) {
        *direction = TowardAcross(ab, ao);
    } else {
        SetSimplex(simplex, count, {a});
        *direction = ao;
    }
    return false;
}

// The segment [P, A] when its nearest part lies in AB's region, else the point A.
void KeepEdgeOrPoint(const mVec3& p, const mVec3& a, const mVec3& ap, const mVec3& ao, mVec3* simplex, int* count,
                     mVec3* direction)
{
    if (ap.Dot(ao) > 0.0f) {
        SetSimplex(simplex, count, {p, a});
        *direction = TowardAcross(ap, ao);
    } else {
        SetSimplex(simplex, count, {a});
        *direction = ao;
    }
}

// [C, B, A]: the region of the triangle the origin lies in decides what stays; a kept
// triangle is ordered so that AB × AC faces the origin.
bool UpdateSimplexTri(mVec3* simplex, int* count, mVec3* direction)
{
    const mVec3 c = simplex[0];
    const mVec3 b = simplex[1];
    const mVec3 a = simplex[2];
    const mVec3 ab = mDifference(b, a);
    const mVec3 ac = mDifference(c, a);
    const mVec3 ao = mNegated(a);
    const mVec3 n = CrossOf(ab, ac);
    if (CrossOf(n, ac).Dot(ao) > 0.0f) {
        if (ac.Dot(ao) > 0.0f) {
            SetSimplex(simplex, count, {c, a});
            *direction = TowardAcross(ac, ao);
        } else {
            KeepEdgeOrPoint(b, a, ab, ao, simplex, count, direction);
        }
    } else if (CrossOf(ab, n).Dot(ao) > 0.0f) {
        KeepEdgeOrPoint(b, a, ab, ao, simplex, count, direction);
    } else if (n.Dot(ao) > 0.0f) {
        *direction = n;
    } else {
        SetSimplex(simplex, count, {b, c, a});
        *direction = mNegated(n);
    }
    return false;
}

// The best candidate of the tetrahedron's reduction: squared distance, simplex and the
// next search direction.
struct ClosestFeature {
    float distanceSquared;
    mVec3 simplex[3];
    int count;
    mVec3 direction;
};

void UpdateClosestLine(const mVec3& e, const mVec3& a, const mVec3& p, const mVec3& ao, ClosestFeature* best)
{
    const float length = e.Length();
    if (length == 0.0f) {
        return;
    }
    mVec3 u = e;
    u.Scale(1.0f / length);
    const float t = std::clamp(ao.Dot(u), 0.0f, length);
    mVec3 q;
    q.AddScaled(a, u, t);
    if (q.LengthSquared() < best->distanceSquared) {
        best->distanceSquared = q.LengthSquared();
        SetSimplex(best->simplex, &best->count, {p, a});
        best->direction = TowardAcross(u, ao);
    }
}

// False when the origin is not outside the face (A, P1, P2) with normal e2 × e1; otherwise
// true, taking the face when its nearest point beats the best.
bool UpdateClosestTri(const mVec3& e1, const mVec3& e2, const mVec3& a, const mVec3& p1, const mVec3& p2,
                      const mVec3& ao, ClosestFeature* best)
{
    const mVec3 n = CrossOf(e2, e1);
    if (n.Dot(ao) <= 0.0f) {
        return false;
    }
    // The origin's projection as A + s·e1 + t·e2.
    float r = 0.0f;
    float s = 0.0f;
    float t = 0.0f;
    if (!mTriangle(a, p1, p2, kAllTriangleFlags).GetBarycentricCoordinate(mVec3::Zero(), &r, &s, &t)) {
        return false;
    }
    mVec3 q;
    if (s >= 0.0f && t >= 0.0f && s + t <= 1.0f) {
        q.AddScaled(a, 1.0f, e1, s, e2, t);
    } else {
        q = NearestOnEdge(a, p1, mVec3::Zero());
        for (const mVec3& candidate : {NearestOnEdge(a, p2, mVec3::Zero()), NearestOnEdge(p1, p2, mVec3::Zero())}) {
            if (candidate.LengthSquared() < q.LengthSquared()) {
                q = candidate;
            }
        }
    }
    if (q.LengthSquared() < best->distanceSquared) {
        best->distanceSquared = q.LengthSquared();
        SetSimplex(best->simplex, &best->count, {p1, p2, a});
        best->direction = n;
    }
    return true;
}

// [D, C, B, A]: true when no face around A has the origin outside; otherwise the simplex
// becomes the vertex, edge or face nearest the origin.
bool UpdateSimplexTetra(mVec3* simplex, int* count, mVec3* direction)
{
    const mVec3 d = simplex[0];
    const mVec3 c = simplex[1];
    const mVec3 b = simplex[2];
    const mVec3 a = simplex[3];
    const mVec3 ab = mDifference(b, a);
    const mVec3 ac = mDifference(c, a);
    const mVec3 ad = mDifference(d, a);
    const mVec3 ao = mNegated(a);
    ClosestFeature best {a.LengthSquared(), {a}, 1, ao};
    UpdateClosestLine(ab, a, b, ao, &best);
    UpdateClosestLine(ac, a, c, ao, &best);
    UpdateClosestLine(ad, a, d, ao, &best);
    const bool outsideAcd = UpdateClosestTri(ad, ac, a, d, c, ao, &best);
    const bool outsideAbd = UpdateClosestTri(ab, ad, a, b, d, ao, &best);
    const bool outsideAcb = UpdateClosestTri(ac, ab, a, c, b, ao, &best);
    if (!outsideAcd && !outsideAbd && !outsideAcb) {
        return true;
    }
    std::copy(best.simplex, best.simplex + best.count, simplex);
    *count = best.count;
    *direction = best.direction;
    return false;
}

bool UpdateSimplex(mVec3* simplex, int* count, mVec3* direction)
{
    switch (*count) {
    case 2:
        return UpdateSimplexLine(simplex, count, direction);
    case 3:
        return UpdateSimplexTri(simplex, count, direction);
    case 4:
        return UpdateSimplexTetra(simplex, count, direction);
    default:
        return false;
    }
}

// Distance mode: the nearest point of the simplex so far becomes the axis when it is no
// further than the best; converged when the new support point w lies on it.
bool UpdateDistance(float* bestSquared, int count, const mVec3* simplex, const mVec3& w, mVec3* axis)
{
    mVec3 candidate;
    if (count == 1) {
        candidate = simplex[0];
    } else if (count == 2) {
        candidate = NearestOnEdge(simplex[0], simplex[1], mVec3::Zero());
    } else if (count == 3) {
        bool degenerate = false;
        const mTriangle triangle(simplex, kAllTriangleFlags);
        if (triangle.FindClosestPoint(mVec3::Zero(), mVec3::Zero(), &candidate, &degenerate) ==
            mTriangle::mTriColPos_None) {
            return false;
        }
    } else {
        return false;
    }
    if (candidate.LengthSquared() > *bestSquared) {
        return false;
    }
    *bestSquared = candidate.LengthSquared();
    if (axis != nullptr) {
        *axis = candidate;
    }
    return candidate.DistanceSquared(w) <= kConvergedSquared;
}

// One face of the expanding polytope, counter-clockwise seen from outside. Edge i runs from
// v[i] to v[i + 1]; adjacent[i] is the face across it, which holds it as its edge
// adjacentEdge[i].
struct EpaFace {
    int v[3];
    int adjacent[3];
    int adjacentEdge[3];
    mVec3 normal; // unit, outward
    float distance; // of the plane from the origin
    bool alive;
};

struct EpaHorizonEdge {
    int face; // the surviving face
    int edge; // its edge on the horizon
};

// The expanding polytope of one EPA call, in fixed arrays on the caller's stack.
class EpaPolytope {
public:
    static constexpr int kMaxFaces = 200;
    static constexpr int kMaxVertices = kMaxFaces;
    static constexpr int kMaxHorizon = 64;

    EpaPolytope(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB)
        : m_a(a), m_b(b), m_frameA(frameA), m_frameB(frameB)
    {
    }

    // The tetrahedron of the simplex, its faces turned outward; false when it is too flat
    // or does not hold the origin.
    bool Start(const mVec3* simplex);
    // Runs the expansion; false when it broke down before converging.
    bool Expand(int maxIterations, mVec3* outNormal, float* outDepth, int* outIterations);
    // The shallowest of the support directions tried so far, and its depth.
    void GetBestAxis(mVec3* outNormal, float* outDepth) const;
    // Offers the support depth of a unit direction as a candidate way out.
    void TryAxis(const mVec3& direction) { OfferAxis(direction, direction.Dot(Support(direction))); }
    void OfferAxis(const mVec3& direction, float depth)
    {
        if (depth < m_bestAxisDepth) {
            m_bestAxisDepth = depth;
            m_bestAxis = direction;
        }
    }
    int CopyFaces(int maxTriangles, mTriangle* out) const;

private:
    mVec3 Support(const mVec3& direction) const
    {
        mVec3 w;
        eCollision::GJKGetSupport(direction, m_a, m_b, m_frameA, m_frameB, &w);
        return w;
    }
    int AddVertex(const mVec3& p);
    // False when the face gives no direction or no room is left.
    bool AddFace(int v0, int v1, int v2);
    void Link(int face, int edge, int other, int otherEdge);
    // Links every pair of the four starting faces that share an edge.
    void LinkStartFaces();
    // The alive face nearest the origin no further than limitSquared away; −1 when none.
    int PopNearest(float limitSquared);
    // Removes what w sees of the polytope from face and closes the hole with faces to w.
    bool Grow(int face, const mVec3& w);
    bool FindHorizon(int face, int edge, const mVec3& w);
    bool CloseHorizon(int w);

    const eShape* m_a;
    const eShape* m_b;
    const mOCS& m_frameA;
    const mOCS& m_frameB;

    mVec3 m_vertices[kMaxVertices];
    int m_numVertices = 0;
    EpaFace m_faces[kMaxFaces];
    int m_numFaces = 0;
    std::pair<float, int> m_heap[kMaxFaces]; // min-heap of (distance, face)
    int m_heapSize = 0;
    EpaHorizonEdge m_horizon[kMaxHorizon];
    int m_numHorizon = 0;

    mVec3 m_bestAxis {0.0f, 0.0f, 1.0f};
    float m_bestAxisDepth = FLT_MAX;
};

bool HeapAfter(const std::pair<float, int>& x, const std::pair<float, int>& y)
{
    return x.first > y.first;
}

int EpaPolytope::AddVertex(const mVec3& p)
{
    if (m_numVertices == kMaxVertices) {
        return -1;
    }
    m_vertices[m_numVertices] = p;
    return m_numVertices++;
}

bool EpaPolytope::AddFace(int v0, int v1, int v2)
{
    if (m_numFaces == kMaxFaces) {
        return false;
    }
    EpaFace& face = m_faces[m_numFaces];
    face.v[0] = v0;
    face.v[1] = v1;
    face.v[2] = v2;
    face.normal.MakeNormal(m_vertices[v0], m_vertices[v1], m_vertices[v2]);
    if (!(face.normal.LengthSquared() > 0.5f)) {
        return false;
    }
    face.distance = face.normal.Dot(m_vertices[v0]);
    face.alive = true;
    m_heap[m_heapSize++] = {face.distance, m_numFaces};
    std::push_heap(m_heap, m_heap + m_heapSize, HeapAfter);
    ++m_numFaces;
    return true;
}

void EpaPolytope::Link(int face, int edge, int other, int otherEdge)
{
    m_faces[face].adjacent[edge] = other;
    m_faces[face].adjacentEdge[edge] = otherEdge;
    m_faces[other].adjacent[otherEdge] = face;
    m_faces[other].adjacentEdge[otherEdge] = edge;
}

void EpaPolytope::LinkStartFaces()
{
    for (int f = 0; f < 4; ++f) {
        for (int g = f + 1; g < 4; ++g) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    const EpaFace& x = m_faces[f];
                    const EpaFace& y = m_faces[g];
                    if (x.v[i] == y.v[(j + 1) % 3] && x.v[(i + 1) % 3] == y.v[j]) {
                        Link(f, i, g, j);
                    }
                }
            }
        }
    }
}

bool EpaPolytope::Start(const mVec3* simplex)
{
    for (int i = 0; i < 4; ++i) {
        AddVertex(simplex[i]);
    }
    const float volume =
        CrossOf(mDifference(simplex[1], simplex[0]), mDifference(simplex[2], simplex[0])).Dot(
            mDifference(simplex[3], simplex[0]));
    float scale = 0.0f;
    for (int i = 1; i < 4; ++i) {
        scale = std::max(scale, simplex[i].DistanceSquared(simplex[0]));
    }
    if (!(std::fabs(volume) > kFlatVolume * scale * std::sqrt(scale))) {
        return false;
    }
    // With a positive volume (P0, P1, P2) faces P3: swapping P1 and P2 turns every face out.
    const int p1 = volume > 0.0f ? 2 : 1;
    const int p2 = volume > 0.0f ? 1 : 2;
    if (!(AddFace(0, p1, p2) && AddFace(0, p2, 3) && AddFace(0, 3, p1) && AddFace(3, p2, p1))) {
        return false;
    }
    LinkStartFaces();
    for (int f = 0; f < 4; ++f) {
        if (m_faces[f].distance < -kEpaTolerance) {
            return false;
        }
    }
    return true;
}

void EpaPolytope::GetBestAxis(mVec3* outNormal, float* outDepth) const
{
    *outNormal = m_bestAxis;
    *outDepth = std::max(m_bestAxisDepth, 0.0f);
}

int EpaPolytope::PopNearest(float limitSquared)
{
    while (m_heapSize > 0) {
        std::pop_heap(m_heap, m_heap + m_heapSize, HeapAfter);
        const auto [distance, face] = m_heap[--m_heapSize];
        if (m_faces[face].alive && distance * distance <= limitSquared) {
            return face;
        }
    }
    return -1;
}

// The visible faces reached across edge die; the first face that w cannot see gives the
// horizon edge. The walk keeps the horizon in order around w.
bool EpaPolytope::FindHorizon(int face, int edge, const mVec3& w)
{
    EpaFace& f = m_faces[face];
    if (!f.alive) {
        return true;
    }
    if (f.normal.Dot(w) - f.distance <= 0.0f) {
        if (m_numHorizon == kMaxHorizon) {
            return false;
        }
        m_horizon[m_numHorizon++] = {face, edge};
        return true;
    }
    f.alive = false;
    for (int step = 1; step <= 2; ++step) {
        const int e = (edge + step) % 3;
        if (!FindHorizon(f.adjacent[e], f.adjacentEdge[e], w)) {
            return false;
        }
    }
    return true;
}

// One face from each horizon edge to w, each joined to its neighbours around w; false
// when the horizon is not one closed loop or no room is left.
bool EpaPolytope::CloseHorizon(int w)
{
    if (m_numHorizon < 3 || m_numFaces + m_numHorizon > kMaxFaces) {
        return false;
    }
    const int first = m_numFaces;
    for (int k = 0; k < m_numHorizon; ++k) {
        const EpaHorizonEdge& h = m_horizon[k];
        const EpaFace& outer = m_faces[h.face];
        const int from = outer.v[(h.edge + 1) % 3];
        const int to = outer.v[h.edge];
        if (!AddFace(from, to, w)) {
            return false;
        }
        Link(first + k, 0, h.face, h.edge);
    }
    for (int k = 0; k < m_numHorizon; ++k) {
        const int face = first + k;
        const int next = first + (k + 1) % m_numHorizon;
        if (m_faces[face].v[1] != m_faces[next].v[0]) {
            return false;
        }
        Link(face, 1, next, 2);
    }
    return true;
}

bool EpaPolytope::Grow(int face, const mVec3& w)
{
    const int vertex = AddVertex(w);
    if (vertex < 0) {
        return false;
    }
    m_numHorizon = 0;
    EpaFace& f = m_faces[face];
    f.alive = false;
    for (int e = 0; e < 3; ++e) {
        if (!FindHorizon(f.adjacent[e], f.adjacentEdge[e], w)) {
            return false;
        }
    }
    return CloseHorizon(vertex);
}

bool EpaPolytope::Expand(int maxIterations, mVec3* outNormal, float* outDepth, int* outIterations)
{
    mVec3 best = m_vertices[0];
    for (int i = 1; i < 4; ++i) {
        if (m_vertices[i].LengthSquared() < best.LengthSquared()) {
            best = m_vertices[i];
        }
    }
    int iteration = 0;
    bool converged = false;
    for (;;) {
        const int face = PopNearest(best.LengthSquared());
        if (face < 0 || iteration >= maxIterations) {
            // Out of faces or passes: the nearest support point found answers.
            const float length = best.Length();
            *outDepth = length;
            outNormal->Scale(best, length > 0.0f ? 1.0f / length : 0.0f);
            converged = length > 0.0f;
            break;
        }
        ++iteration;
        const EpaFace& f = m_faces[face];
        mVec3 n = f.normal;
        n.Normalize();
        const mVec3 w = Support(n);
        OfferAxis(n, n.Dot(w));
        if (f.normal.Dot(w) - f.distance < kEpaTolerance) {
            *outNormal = f.normal;
            *outDepth = f.distance;
            converged = true;
            break;
        }
        if (w.LengthSquared() < best.LengthSquared()) {
            best = w;
        }
        if (!Grow(face, w)) {
            break;
        }
    }
    if (outIterations != nullptr) {
        *outIterations = iteration;
    }
    return converged && std::isfinite(outNormal->LengthSquared()) && std::isfinite(*outDepth);
}

int EpaPolytope::CopyFaces(int maxTriangles, mTriangle* out) const
{
    int written = 0;
    for (int f = 0; f < m_numFaces && written < maxTriangles; ++f) {
        const EpaFace& face = m_faces[f];
        if (face.alive) {
            out[written++] = mTriangle(m_vertices[face.v[0]], m_vertices[face.v[1]], m_vertices[face.v[2]],
                kAllTriangleFlags);
        }
    }
    return written;
}

// The directions a flat or broken polytope falls back on: the six axes, the directions of
// the simplex points and both sides of each of its faces that spans a plane.
void TryFallbackAxes(const mVec3* simplex, EpaPolytope* polytope)
{
    for (const mVec3& axis : {mVec3::XAxis(), mVec3::YAxis(), mVec3::ZAxis()}) {
        polytope->TryAxis(axis);
        polytope->TryAxis(mNegated(axis));
    }
    for (int i = 0; i < 4; ++i) {
        mVec3 direction = simplex[i];
        if (direction.Normalize() > 0.0f) {
            polytope->TryAxis(direction);
        }
        mVec3 normal;
        normal.MakeNormal(simplex[i], simplex[(i + 1) % 4], simplex[(i + 2) % 4]);
        if (normal.LengthSquared() > 0.5f) {
            polytope->TryAxis(normal);
            polytope->TryAxis(mNegated(normal));
        }
    }
}

} // namespace

void eCollision::GJKGetSupport(const mVec3& d, const eShape* a, const eShape* b, const mOCS& frameA,
                               const mOCS& frameB, mVec3* out)
{
    mVec3 direction = d;
    direction.Normalize();
    mVec3 onA;
    a->GetSupport(direction, frameA, &onA);
    mVec3 onB;
    b->GetSupport(mNegated(direction), frameB, &onB);
    out->Sub(onA, onB);
}

bool eCollision::GJK(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB, bool distance,
                     int maxIterations, mVec3* simplexOut, mVec3* axis, int* simplexCount, int* iterations)
{
    mVec3 simplex[4];
    int count = 1;
    GJKGetSupport(mVec3::XAxis(), a, b, frameA, frameB, &simplex[0]);
    mVec3 d = mNegated(simplex[0]);
    float bestSquared = FLT_MAX;
    if (axis != nullptr) {
        *axis = mVec3::Zero();
    }
    for (int k = 0; k < kConvexIterations; ++k) {
        if (iterations != nullptr) {
            *iterations = k + 1;
        }
        mVec3 w;
        GJKGetSupport(d, a, b, frameA, frameB, &w);
        if (!distance && w.Dot(d) < 0.0f) {
            GJKCopySimplex(count, simplex, simplexCount, simplexOut);
            if (axis != nullptr) {
                *axis = d;
            }
            return false;
        }
        if (distance && UpdateDistance(&bestSquared, count, simplex, w, axis)) {
            break;
        }
        simplex[count++] = w;
        if (k == maxIterations) {
            break;
        }
        if (UpdateSimplex(simplex, &count, &d)) {
            GJKCopySimplex(count, simplex, simplexCount, simplexOut);
            return true;
        }
    }
    GJKCopySimplex(count, simplex, simplexCount, simplexOut);
    return false;
}

void eCollision::EPA(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB, const mVec3* simplex,
                     mVec3* normal, float* depth, int maxIterations, int maxTrianglesOut, mTriangle* trianglesOut,
                     int* iterations)
{
    EpaPolytope polytope(a, b, frameA, frameB);
    int done = 0;
    if (!(polytope.Start(simplex) && polytope.Expand(maxIterations, normal, depth, &done))) {
        TryFallbackAxes(simplex, &polytope);
        polytope.GetBestAxis(normal, depth);
    }
    if (trianglesOut != nullptr) {
        polytope.CopyFaces(maxTrianglesOut, trianglesOut);
    }
    if (iterations != nullptr) {
        *iterations = done;
    }
}

bool eCollision::GenericConvexCollide(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB,
                                      eCollisionContactInfo* info)
{
    IncrementStat("NP_ShapeShape");
    mVec3 simplex[4];
    mVec3 axis;
    int count = 0;
    if (!GJK(a, b, frameA, frameB, false, kConvexIterations, simplex, &axis, &count, nullptr) || count != 4) {
        if (axis.LengthSquared() > 0.0f) {
            info->SetSeperationAxis(axis);
        }
        return false;
    }
    mVec3 normal;
    float depth = 0.0f;
    EPA(a, b, frameA, frameB, simplex, &normal, &depth, kConvexIterations, 0, nullptr, nullptr);
    const mVec3 towardA = mNegated(normal);
    eCollisionSupport featureA;
    a->GetSupport(towardA, frameA, &featureA);
    eCollisionSupport featureB;
    b->GetSupport(normal, frameB, &featureB);
    GenerateContacts(&featureA, &featureB, info, towardA, depth, false, mOCS::Identity());
    return true;
}

bool eCollision::GetSeperationAxis(const eShape* a, const eShape* b, const mOCS& frameA, const mOCS& frameB,
                                   mVec3* axis)
{
    mVec3 found;
    if (GJK(a, b, frameA, frameB, false, kConvexIterations, nullptr, &found, nullptr, nullptr) ||
        !(found.LengthSquared() > 0.0f)) {
        return false;
    }
    *axis = found;
    return true;
}

bool eCollision::TestSeperationAxis(float minA, float maxA, float minB, float maxB, const mVec3& axis, float* depth,
                                    mVec3* normal, eCollisionContactInfo* info, bool findDepth)
{
    const float centre = (minA + maxA) * 0.5f;
    const float half = (maxA - minA) * 0.5f;
    const float lo = minB - half - centre;
    const float hi = maxB + half - centre;
    if (lo > 0.0f || hi < 0.0f) {
        if (info != nullptr) {
            info->SetSeperationAxis(axis);
        }
        return false;
    }
    if (!findDepth) {
        return true;
    }
    const float p = -lo;
    const float q = hi;
    if (q > p) {
        if (*depth > p) {
            *depth = p;
            *normal = axis;
        }
    } else if (*depth > q) {
        *depth = q;
        *normal = mNegated(axis);
    }
    return true;
}

bool eCollision::IsBehindTriangle(const mVec3* triangle, const mOCS& frame, mPlane* plane)
{
    mVec3 normal = CrossOf(mDifference(triangle[1], triangle[0]), mDifference(triangle[2], triangle[0]));
    normal.Normalize();
    const float offset = normal.Dot(triangle[0]);
    *plane = mPlane(normal, offset);
    return normal.Dot(frame.origin) - offset < 0.0f;
}

bool eCollision::AABBContainsTriangle(const mVec3* triangle, const mBox& box)
{
    for (int k = 0; k < 3; ++k) {
        const float low = std::min({triangle[0][k], triangle[1][k], triangle[2][k]});
        const float high = std::max({triangle[0][k], triangle[1][k], triangle[2][k]});
        if (low > box.max[k] || box.min[k] > high) {
            return false;
        }
    }
    return true;
}
