#pragma once

// eCollisionSupport: the feature of one shape that faces another (a point, an edge, a
// triangle, a face or a circle), which contact generation clips against its partner's.
// A fixed-size value built on the caller's stack; any thread may use its own.

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class eCollisionSupport {
public:
    // The feature kinds; also the 3-bit kind code inside contact tags.
    enum eKind : int32_t { kPoint = 0, kEdge = 1, kTriangle = 2, kFace = 3, kCircle = 4, kNumKinds = 5 };

    static constexpr int kMaxVertices = 64;
    static constexpr uint32_t kAllEdges = 0xFFFFFFFFu;

    // Kind point, no feature ids, every edge allowed, face 0; the vertices stay
    // uninitialised.
    eCollisionSupport() = default;

    // Each setter overwrites the kind and counts and copies the vertices given.
    void SetPoint(int numVerts, const mVec3* verts, int id);
    void SetEdge(int numVerts, const mVec3* verts, int id0, int id1, uint32_t flags);
    // Corners become vertices and ids 0, 1, 2; face id 0.
    void SetTriangle(const mVec3& p0, const mVec3& p1, const mVec3& p2, uint32_t flags);
    void SetQuad(int numVerts, const mVec3* verts, int id0, int id1, int id2, int id3, int face);
    void SetFace(int numVerts, const mVec3* verts, int numIds, const uint8_t* ids, int face);
    // Vertices and counts stay as they are.
    void SetCircle(const mOCS& frame, float radius, int face);

    // Places every valid vertex by the frame; a circle is left as it is.
    void Xform(const mOCS& frame);

    // The vertex named by the i-th feature id.
    const mVec3& GetFeatureVertex(int i) const { return vertices[featureIds[i]]; }

    mVec3 vertices[kMaxVertices]; // in whatever space the caller uses (usually world)
    int32_t featureIds[kMaxVertices]; // indices into vertices, in feature order
    mOCS circleFrame; // a circle's rows (z is the disc's normal) and centre
    float circleRadius = 0.0f; // a circle's radius
    int32_t faceId = 0; // the face or circle's number on its shape; 6 bits reach the tags
    int32_t kind = kPoint; // eKind
    int32_t numFeatureIds = 0; // valid entries of featureIds
    int32_t numVertices = 0; // valid entries of vertices
    // Edge: 0 means inactive. Triangle or face: bit i allows contacts on the side from
    // feature id i to feature id i + 1 (wrapping).
    uint32_t edgeFlags = kAllEdges;

private:
    void CopyVertices(int numVerts, const mVec3* verts);
};
