#pragma once

// eDynamicMeshExtrudedShadow: the closed copy of a dynamic mesh's surface (positions, faces,
// edges) from which a model builds its stencil shadow volume each frame. Owned by its mesh,
// which allocates it in the pool it reads into; the record's arrays lie in that pool too.
// Read on the loader thread, then read-only.
//
// The vertices come in three groups, indexed as one list: node vertices, bone vertices (in
// runs that share one node or bone), then vertices blended between two bones.

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;

// A vertex that follows one node or bone. The first vertex of a run names the node or bone
// and how many vertices the run holds, itself included.
struct alignas(16) eDynamicMeshExtrudedShadowVertexOneWeight {
    eDynamicMeshExtrudedShadowVertexOneWeight() = default;
    eDynamicMeshExtrudedShadowVertexOneWeight(const mVec3& position, uint8_t inIndex, uint16_t inRunLength);

    mVec3 GetPosition() const { return mVec3(pos[0], pos[1], pos[2]); }
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    float pos[3] = {}; // model space of the node or bone
    uint8_t index = 0; // the node (first group) or bone (second group) of a run's first vertex
    uint8_t reserved = 0; // stored and written back
    uint16_t runLength = 0; // on a run's first vertex
};

// A vertex blended between two bones, weights ÷ 255.
struct alignas(16) eDynamicMeshExtrudedShadowVertex {
    eDynamicMeshExtrudedShadowVertex() = default;
    eDynamicMeshExtrudedShadowVertex(const mVec3& position, uint8_t inBone0, uint8_t inBone1, uint8_t inWeight0,
        uint8_t inWeight1);

    mVec3 GetPosition() const { return mVec3(pos[0], pos[1], pos[2]); }
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    float pos[3] = {};
    uint8_t bone0 = 0;
    uint8_t bone1 = 0;
    uint8_t weight0 = 0;
    uint8_t weight1 = 0;
};

struct eDynamicMeshExtrudedShadowEdge {
    static constexpr int16_t kNoFace = -1;

    eDynamicMeshExtrudedShadowEdge() = default;
    eDynamicMeshExtrudedShadowEdge(uint16_t inVert0, uint16_t inVert1) : vert0(inVert0), vert1(inVert1) {}

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    uint16_t vert0 = 0; // into the vertex list
    uint16_t vert1 = 0;
    int16_t face0 = kNoFace; // into the faces; kNoFace where the edge has no face on that side
    int16_t face1 = kNoFace;
};

struct eDynamicMeshExtrudedShadowFace {
    eDynamicMeshExtrudedShadowFace() = default;
    eDynamicMeshExtrudedShadowFace(uint16_t v0, uint16_t v1, uint16_t v2) : verts {v0, v1, v2} {}

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    uint16_t verts[3] = {}; // into the vertex list
};

class eDynamicMeshExtrudedShadow : public cMemPoolAllocated {
public:
    // What one extrusion's working storage holds.
    static constexpr int kMaxVerts = 2000;
    static constexpr int kMaxFaces = 1000;
    static constexpr int kMaxEdges = 1000;

    eDynamicMeshExtrudedShadow() = default;
    eDynamicMeshExtrudedShadow(const eDynamicMeshExtrudedShadow&) = default;
    eDynamicMeshExtrudedShadow& operator=(const eDynamicMeshExtrudedShadow&) = default;

    void Write(cWriteBlock& block) const;
    // False (logged) when a count, a run or an index does not fit the record; the record is
    // then left empty.
    bool Read(cReadBlock& block);
    // True when the runs' nodes and bones and the blended vertices' bones exist in a mesh
    // of nodeCount nodes and boneCount bones; logged otherwise.
    bool FitsHierarchy(int nodeCount, int boneCount, const char* filename) const;

    int GetNodeVertCount() const { return m_nNodeVerts; }
    int GetBoneVertCount() const { return m_singleVerts.GetSize() - m_nNodeVerts; }
    int GetBlendedVertCount() const { return m_blendedVerts.GetSize(); }
    int GetVertCount() const { return m_singleVerts.GetSize() + m_blendedVerts.GetSize(); }
    int GetEdgeCount() const { return m_edges.GetSize(); }
    int GetFaceCount() const { return m_faces.GetSize(); }
    int GetShadowMaterial() const { return m_nShadowMaterial; }

    // Node vertices, then bone vertices: 0 <= i < GetNodeVertCount() + GetBoneVertCount().
    const eDynamicMeshExtrudedShadowVertexOneWeight& GetSingleVert(int i) const { return m_singleVerts[i]; }
    const eDynamicMeshExtrudedShadowVertex& GetBlendedVert(int i) const { return m_blendedVerts[i]; }
    const eDynamicMeshExtrudedShadowEdge& GetEdge(int i) const { return m_edges[i]; }
    const eDynamicMeshExtrudedShadowFace& GetFace(int i) const { return m_faces[i]; }

    // Building the record (tools and tests): node vertices first, then bone vertices.
    void Set(int nodeVertCount, const cArray<eDynamicMeshExtrudedShadowVertexOneWeight>& singleVerts,
        const cArray<eDynamicMeshExtrudedShadowVertex>& blendedVerts, const cArray<eDynamicMeshExtrudedShadowEdge>& edges,
        const cArray<eDynamicMeshExtrudedShadowFace>& faces, int shadowMaterial);

private:
    bool ReadRecords(cReadBlock& block);
    // The counts and indices that the record alone decides.
    bool IsConsistent(const char* filename) const;
    // Runs of [first, first + count) of the single vertices: each run at least one vertex
    // long, inside the group, naming an index below limit.
    bool AreRunsValid(int first, int count, int limit) const;
    void Clear();

    int32_t m_nNodeVerts = 0; // the first group of the single vertices
    int32_t m_nShadowMaterial = 0; // mesh material slot that draws the volume
    cArray<eDynamicMeshExtrudedShadowVertexOneWeight> m_singleVerts; // node vertices, then bone vertices
    cArray<eDynamicMeshExtrudedShadowVertex> m_blendedVerts;
    cArray<eDynamicMeshExtrudedShadowEdge> m_edges;
    cArray<eDynamicMeshExtrudedShadowFace> m_faces;
};
