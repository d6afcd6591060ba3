#pragma once

// mTriangle: one collision triangle: its corners, the plane of its front face and the
// enable bits that say which of its edges and vertices may report contacts (edges and
// vertices shared with coplanar neighbours are disabled so that swept volumes do not
// catch on the seams of a flat surface). The plane is filled by the owner, never by
// the triangle's own setters. A plain value: any thread may use distinct values.

#include "mAlgebra/mPlane.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class mTriangle {
public:
    // Where a point lies on the triangle. A position p is enabled when
    // p & (flags·2 + 1) is non-zero: the face always, an edge or vertex by its flag.
    enum mTriColPos : uint32_t {
        mTriColPos_Face = 1,
        mTriColPos_Edge01 = 2,
        mTriColPos_Edge12 = 4,
        mTriColPos_Edge20 = 8,
        mTriColPos_Vertex0 = 16,
        mTriColPos_Vertex1 = 32,
        mTriColPos_Vertex2 = 64,
        mTriColPos_None = 255,  // degenerate triangle: no answer
    };

    // The enable bits of flags.
    enum mTriFlag : uint32_t {
        mTriFlag_Edge01 = 1,
        mTriFlag_Edge12 = 2,
        mTriFlag_Edge20 = 4,
        mTriFlag_Vertex0 = 8,
        mTriFlag_Vertex1 = 16,
        mTriFlag_Vertex2 = 32,
        mTriFlag_All = 255,
    };

    mVec3 v[3];      // the corners V0, V1, V2
    mPlane plane;    // unit normal toward the front, (V1 − V0) × (V2 − V1) for a filled plane
    uint32_t flags;  // mTriFlag bits

    // Leaves everything uninitialised.
    mTriangle() = default;
    // Corners and flags only; the plane is left unset.
    mTriangle(const mVec3& v0, const mVec3& v1, const mVec3& v2, uint32_t inFlags) : v { v0, v1, v2 }, flags(inFlags) {}
    mTriangle(const mVec3* corners, uint32_t inFlags) : mTriangle(corners[0], corners[1], corners[2], inFlags) {}

    // Corners and flags; the plane stays as it was.
    void Set(const mVec3& v0, const mVec3& v1, const mVec3& v2, uint32_t inFlags);
    void Set(const mVec3* corners, uint32_t inFlags) { Set(corners[0], corners[1], corners[2], inFlags); }
    void Set(const mTriangle& t) { Set(t.v, t.flags); }

    bool IsEnabled(mTriColPos p) const { return (p & (flags * 2u + 1u)) != 0; }

    // Half of |(V2 − V1) × (V2 − V0)|.
    float GetArea() const;
    // The weights of V0, V1, V2 at p (a point off the plane counts as its projection).
    // False, with all three 0, when the corners do not span a plane.
    bool GetBarycentricCoordinate(const mVec3& p, float* outW0, float* outW1, float* outW2) const;
    // The point of the triangle nearest p, and its position. p is normally ref's
    // projection onto the plane; edge projections are measured from ref. A degenerate
    // triangle gives mTriColPos_None with *outDegenerate set and *out unwritten.
    mTriColPos FindClosestPoint(const mVec3& ref, const mVec3& p, mVec3* out, bool* outDegenerate) const;
    // The position of a point taken to lie on the triangle, with a tolerance of 1e-5
    // on the weights.
    mTriColPos FindLocation(const mVec3& p) const;
    // Weights of a point uniformly distributed over a triangle, from two draws of
    // cRand (main thread only).
    static void GetRandomBarycentricCoordinate(float* outW0, float* outW1, float* outW2);
};

static_assert(sizeof(mTriangle) == 80 && alignof(mTriangle) == 16, "mTriangle is four 128-bit slots and its flags");
