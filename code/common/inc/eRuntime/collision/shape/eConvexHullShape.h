#pragma once

// eConvexHullShape: a convex polyhedron in its local space: vertices, faces as vertex-index
// lists, edges, and the distinct face-normal and edge directions its separating-axis tests
// walk. Its support features copy every vertex, so a hull holds at most as many vertices
// as a support feature (kMaxVertices); bigger tables are refused when made or read. Owned
// like every shape by its holder; main thread only.

#include "cFoundation/container/cArray.h"
#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mTriangle.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;

// A face: its first entry in the face indices, its vertex count, the index of its normal
// direction and whether its outward normal is that direction negated.
struct eHullFace {
    static constexpr unsigned int kStoredSize = 4;
    uint8_t firstIndex = 0;
    uint8_t count = 0;
    uint8_t normal = 0;
    uint8_t negate = 0;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

// An edge: its two vertices and the index of its direction.
struct eHullEdge {
    static constexpr unsigned int kStoredSize = 3;
    uint8_t first = 0;
    uint8_t second = 0;
    uint8_t direction = 0;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

class eConvexHullShape : public cReflected<eConvexHullShape, eShape> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eConvexHullShape", .friendlyName = "ConvexHullShape", .id = 558};
    static constexpr unsigned int kVersion = 1; // the only one read

    static constexpr int kMaxVertices = 64; // what one support feature can copy
    static constexpr int kMaxDirections = 256; // face-normal and edge directions, byte indices
    static constexpr int kMaxFaceIndices = 255; // a face's first index is a byte
    static constexpr int kMaxFaces = 256; // the volume-under-plane clip's face table

    explicit eConvexHullShape(cBase* owner) : cReflected(owner) {}
    // Every table and the cached volume.
    eConvexHullShape& operator=(const eConvexHullShape& source);

    // The shape block, then vertices, face normals, edge normals, face indices, faces and
    // edges, each after its 32-bit count. Version 1 only. Counts, indices and face spans
    // are checked before anything is kept: a refused block (logged) leaves every table and
    // the shape block's fields as they were. An empty hull's tables (six counts of 0) read
    // back empty. A read
    // recomputes the bounding radius and the thickness; the cached volume stays.
    static const cFields& Fields();
    bool OnRead(unsigned int version);
    void OnReadFailed() { RestoreReadFields(); }

    // Builds every table from vertices, edges as vertex-index pairs, and faces as index lists
    // back to back with one size each; sets the bounding radius. False (logged), keeping the
    // old tables, for more than kMaxVertices vertices, an index outside the vertices, face
    // sizes that overrun the indices or fall below 3, or more directions than bytes index.
    bool MakeShape(int vertexCount, int edgeCount, int faceIndexCount, int faceCount, const mVec3* vertices,
                   const uint8_t* edgePairs, const uint8_t* faceIndices, const uint8_t* faceSizes);
    // The decagonal prism of radius r about local z, caps at z = ±h.
    void MakeCylinder(float radius, float halfHeight);

    // Until made or read a hull has no vertices: it answers zero projections and the frame's
    // origin as support, and leaves support features untouched.
    bool IsEmpty() const { return m_vertices.GetSize() == 0; }
    int GetVertexCount() const { return m_vertices.GetSize(); }
    const mVec3& GetVertex(int i) const { return m_vertices[i]; }
    int GetFaceCount() const { return m_faces.GetSize(); }
    const eHullFace& GetFace(int i) const { return m_faces[i]; }
    const uint8_t* GetFaceIndices(const eHullFace& face) const { return &m_faceIndices[face.firstIndex]; }
    int GetEdgeCount() const { return m_edges.GetSize(); }
    const eHullEdge& GetEdge(int i) const { return m_edges[i]; }
    int GetFaceNormalCount() const { return m_faceNormals.GetSize(); }
    int GetEdgeNormalCount() const { return m_edgeNormals.GetSize(); }
    void GetLocalFaceNormal(int i, mVec3* out) const { *out = m_faceNormals[i]; }
    void GetLocalEdgeNormal(int i, mVec3* out) const { *out = m_edgeNormals[i]; }
    void GetFaceNormal(int i, const mOCS& frame, mVec3* out) const;
    void GetEdgeNormal(int i, const mOCS& frame, mVec3* out) const;
    // The outward normal of face i: its stored direction, negated by its flag.
    mVec3 GetOutwardNormal(int i) const;

    // The feature with the least projection on d, in local space: a face whose outward
    // normal is −d, else an edge square to d, else a vertex.
    void GetLocalSupport(const mVec3& d, eCollisionSupport* outFeature) const;
    void GetLocalProjectedMinMax(const mVec3& d, float* outMin, float* outMax) const;

    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    // Adds the hits of every sphere; answers false whatever was added.
    bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    // Adds the deepest overlap of all spheres, when there is one.
    bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    void GetAABB(mBox* outBox, const mOCS& frame) const override;

    using eShape::Collide;
    bool Collide(const eHeightmapShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMeshShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eConvexHullShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCapsuleShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eBoxShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;

    // About the local origin; caches the volume when none is cached.
    void GetInertialTensor(float mass, mVec3* outDiagonal) const override;
    void GetInertialTensorAndVolume(float mass, mVec3* outDiagonal, float* outVolume) const;
    float GetVolume() const override;
    void GetVolumeUnderPlane(eDragAreaUtil* drag, const mPlane& plane, const mOCS& frame, float* outVolume,
                             mVec3* outCentre) const override;
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override;
    void GetSupport(const mVec3& direction, const mOCS& frame, eCollisionSupport* outFeature) const override;
    void GetSupport(const mVec3& direction, const mOCS& frame, mVec3* outPoint) const override;

private:
    struct Tables;
    static constexpr unsigned int kTableCounts = 6; // a block cut before them is refused

    void Adopt(Tables& tables);
    // The six tables, each after its count; read aside, checked and only then kept.
    void WriteTables(cWriteBlock& block) const;
    bool ReadTables(cReadBlock& block);
    // Fan triangle k of face f, (p0, pk+1, pk+2), with the face's plane and the edges that
    // are the face's own (not the fan's diagonals) enabled.
    mTriangle GetFanTriangle(int face, int k) const;
    // visit(triangle) for every fan triangle of every face, in face order.
    template <class Visit>
    void ForEachFanTriangle(Visit&& visit) const
    {
        for (int face = 0; face < m_faces.GetSize(); ++face) {
            for (int k = 0; k + 2 < m_faces[face].count; ++k) {
                visit(GetFanTriangle(face, k));
            }
        }
    }
    // The face sizes in face order, for the polyhedron routines.
    void GetFaceSizes(uint8_t* outSizes) const;
    float ComputeVolumeAndSecondMoments(mVec3* outInertiaPerMass) const;
    void UpdateBoundingRadius();

    cArray<mVec3> m_vertices;
    cArray<mVec3> m_faceNormals; // distinct unit directions
    cArray<mVec3> m_edgeNormals; // distinct unit directions
    cArray<uint8_t> m_faceIndices;
    cArray<eHullFace> m_faces;
    cArray<eHullEdge> m_edges;
    mutable float m_volume = 0.0f; // cached; 0 until computed
};

extern template class cReflected<eConvexHullShape, eShape>;
