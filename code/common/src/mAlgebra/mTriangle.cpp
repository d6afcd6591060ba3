#include "mAlgebra/mTriangle.h"

#include "cFoundation/system/cRandom.h"

#include <cmath>

namespace {

// One edge as a run from S to E with the positions of its two ends.
struct Edge {
    int start;
    int end;
    mTriangle::mTriColPos position;
    mTriangle::mTriColPos startPosition;
    mTriangle::mTriColPos endPosition;
};

// The edge selected by the weight that is negative (index 0, 1, 2 = w0, w1, w2): the
// edge opposite that corner, run in the triangle's winding.
constexpr Edge kOppositeEdge[3] = {
    { 1, 2, mTriangle::mTriColPos_Edge12, mTriangle::mTriColPos_Vertex1, mTriangle::mTriColPos_Vertex2 },
    { 2, 0, mTriangle::mTriColPos_Edge20, mTriangle::mTriColPos_Vertex2, mTriangle::mTriColPos_Vertex0 },
    { 0, 1, mTriangle::mTriColPos_Edge01, mTriangle::mTriColPos_Vertex0, mTriangle::mTriColPos_Vertex1 },
};

// Projects p onto the edge: the start when the projection falls before it, the end
// when beyond, else the foot with the edge's own position.
mTriangle::mTriColPos ProjectOntoEdge(const mTriangle& tri, const Edge& edge, const mVec3& p, mVec3* out)
{
    const mVec3& s = tri.v[edge.start];
    mVec3 u;
    u.Sub(tri.v[edge.end], s);
    const float length = u.Normalize();
    mVec3 toP;
    toP.Sub(p, s);
    const float k = u.Dot(toP);
    if (k <= 0.0f) {
        *out = s;
        return edge.startPosition;
    }
    if (k >= length) {
        *out = tri.v[edge.end];
        return edge.endPosition;
    }
    out->AddScaled(s, u, k);
    return edge.position;
}

} // namespace

void mTriangle::Set(const mVec3& v0, const mVec3& v1, const mVec3& v2, uint32_t inFlags)
{
    v[0] = v0;
    v[1] = v1;
    v[2] = v2;
    flags = inFlags;
}

float mTriangle::GetArea() const
{
    mVec3 a;
    mVec3 b;
    a.Sub(v[2], v[1]);
    b.Sub(v[2], v[0]);
    mVec3 c;
    c.Cross(a, b);
    return std::fabs(0.5f * c.Length());
}

bool mTriangle::GetBarycentricCoordinate(const mVec3& p, float* outW0, float* outW1, float* outW2) const
{
    mVec3 e1;
    mVec3 e2;
    mVec3 q;
    e1.Sub(v[1], v[0]);
    e2.Sub(v[2], v[0]);
    q.Sub(p, v[0]);
    const float g = e1.Dot(e1);
    const float e = e2.Dot(e2);
    const float h = e1.Dot(e2);
    const float den = e * g - h * h;
    if (den == 0.0f) {
        *outW0 = *outW1 = *outW2 = 0.0f;
        return false;
    }
    const float f = e1.Dot(q);
    const float k = e2.Dot(q);
    *outW1 = (f * e - k * h) / den;
    *outW2 = (k * g - f * h) / den;
    *outW0 = 1.0f - *outW1 - *outW2;
    return true;
}

mTriangle::mTriColPos mTriangle::FindClosestPoint(const mVec3& ref, const mVec3& p, mVec3* out,
                                                  bool* outDegenerate) const
{
    float w[3];
    if (!GetBarycentricCoordinate(p, &w[0], &w[1], &w[2])) {
        *outDegenerate = true;
        return mTriColPos_None;
    }
    *outDegenerate = false;

    // Beyond one edge and within the strip the other two corners' edges bound: the
    // nearest point is on that edge. Tested for w1, then w0, then w2.
    constexpr int kOrder[3] = { 1, 0, 2 };
    for (const int i : kOrder) {
        if (w[i] < 0.0f && w[(i + 1) % 3] > 0.0f && w[(i + 2) % 3] > 0.0f) {
            return ProjectOntoEdge(*this, kOppositeEdge[i], ref, out);
        }
    }

    // In the corner cone opposite a vertex (two weights negative) the nearest point is
    // the vertex only when its angle is not obtuse; otherwise it lies on one of the two
    // edges that meet there, so both are measured and the nearer one is taken.
    for (int corner = 0; corner < 3; ++corner) {
        if (w[(corner + 1) % 3] < 0.0f && w[(corner + 2) % 3] < 0.0f) {
            mVec3 onFirst;
            mVec3 onSecond;
            const mTriColPos first = ProjectOntoEdge(*this, kOppositeEdge[(corner + 1) % 3], ref, &onFirst);
            const mTriColPos second = ProjectOntoEdge(*this, kOppositeEdge[(corner + 2) % 3], ref, &onSecond);
            if (onSecond.DistanceSquared(ref) < onFirst.DistanceSquared(ref)) {
                *out = onSecond;
                return second;
            }
            *out = onFirst;
            return first;
        }
    }

    for (float& weight : w) {
        weight = weight < 0.0f ? 0.0f : weight;
    }
    const float sum = w[0] + w[1] + w[2];
    for (float& weight : w) {
        weight /= sum;
    }
    out->AddScaled(v[0], w[0], v[1], w[1], v[2], w[2]);
    if (w[1] == 0.0f && w[2] == 0.0f) {
        return mTriColPos_Vertex0;
    }
    if (w[0] != 0.0f) {
        return mTriColPos_Face;
    }
    if (w[2] == 0.0f) {
        return mTriColPos_Vertex1;
    }
    return w[1] == 0.0f ? mTriColPos_Vertex2 : mTriColPos_Face;
}

mTriangle::mTriColPos mTriangle::FindLocation(const mVec3& p) const
{
    constexpr float kEpsilon = 1e-5f;
    float w[3];
    if (!GetBarycentricCoordinate(p, &w[0], &w[1], &w[2])) {
        return mTriColPos_None;
    }
    constexpr int kOrder[3] = { 1, 0, 2 };
    for (const int i : kOrder) {
        if (w[i] < kEpsilon && w[(i + 1) % 3] > kEpsilon && w[(i + 2) % 3] > kEpsilon) {
            mVec3 unused;
            return ProjectOntoEdge(*this, kOppositeEdge[i], p, &unused);
        }
    }
    if (w[1] < kEpsilon && w[2] < kEpsilon) {
        return mTriColPos_Vertex0;
    }
    if (w[0] < kEpsilon) {
        if (w[2] < kEpsilon) {
            return mTriColPos_Vertex1;
        }
        return w[1] < kEpsilon ? mTriColPos_Vertex2 : mTriColPos_Edge12;
    }
    if (w[1] < kEpsilon) {
        return mTriColPos_Edge20;
    }
    return w[2] < kEpsilon ? mTriColPos_Edge01 : mTriColPos_Face;
}

void mTriangle::GetRandomBarycentricCoordinate(float* outW0, float* outW1, float* outW2)
{
    // Just below 2^-32 (float bits 0x2F7FFFFD), so that the largest draw stays below 1.
    constexpr float kToUnit = 2.32830602e-10f;
    const float u1 = static_cast<float>(cRand()) * kToUnit;
    const float u2 = static_cast<float>(cRand()) * kToUnit;
    const float r = std::sqrt(u1);
    *outW0 = 1.0f - r;
    *outW1 = (1.0f - u2) * r;
    *outW2 = u2 * r;
}
