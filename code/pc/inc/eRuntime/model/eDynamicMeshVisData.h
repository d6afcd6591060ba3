#pragma once

// eDynamicMeshVisData: the device part of a dynamic mesh: per material slot the triangle
// lists skinned on the CPU, the lists that follow one node rigidly and the morph targets;
// the skin vertices with their texture coordinates; the rigid vertices and the 16-bit
// index data shared by all lists, with the vertex and index buffers made from them. Owned
// by its eDynamicMesh, in the video pool with all its arrays; a copy has arrays and
// buffers of its own. Read on the loader thread, every device call under the device lock;
// read by the models on the main thread.
//
// Small helper types that share this header: the list, morph and skin-vertex records.

#include "eRuntime/geom/eStaticMeshVisData.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/text/cName.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>
#include <memory>

class cMemPool;
class cReadBlock;
class cWriteBlock;
class osGpuBuffer;

// Skin vertices by bone count: one, two, three and four bones.
inline constexpr int kNumBoneGroups = 4;

// A triangle list skinned on the CPU. Stored as first vertex, vertex count, start index,
// triangle count, reserved, group counts.
struct eDynamicMeshVisSkinTriList {
    static constexpr unsigned int kStoredSize = 20; // bytes

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    uint32_t startIndex = 0; // into the index data
    uint16_t firstVert = 0; // into the skin vertices
    uint16_t numVerts = 0;
    uint16_t numTris = 0;
    uint16_t reserved = 0; // stored and written back
    uint16_t groupCounts[kNumBoneGroups] = {}; // vertices with 1, 2, 3 and 4 bones, stored in that order
};

// A triangle list placed by one node's world frame. Stored as first vertex, vertex count,
// start index, triangle count, node.
struct eDynamicMeshVisTriList {
    static constexpr unsigned int kStoredSize = 14; // bytes

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    uint32_t startIndex = 0; // into the index data
    uint16_t firstVert = 0; // the base vertex of the draw, into the rigid vertices
    uint16_t numVerts = 0;
    uint16_t numTris = 0;
    uint16_t node = 0; // whose world frame places the list
};

// One moved vertex of a morph target: the offset and the vertex, counted within the slot's
// skinned vertices (those of its first skin list).
struct eDynamicMeshMorphVert {
    mVec3 Get(float weight) const { return mVec3(offset[0] * weight, offset[1] * weight, offset[2] * weight); }

    int16_t offset[3] = {};
    uint16_t vert = 0;
};

// Stored as vertex count, scale, then each vertex's offset and index.
struct eDynamicMeshMorphTarget {
    static constexpr unsigned int kStoredSize = 8; // bytes without vertices
    static constexpr unsigned int kVertBytes = 8;

    void Write(cWriteBlock& block) const;
    // False (logged) when the count does not fit the block; the target is then empty.
    bool Read(cReadBlock& block);

    float scale = 0.0f; // model units per offset unit at weight 1
    cArray<eDynamicMeshMorphVert> verts;
};

// The CPU-side source of skinning, 16 bytes stored raw. The first vertex of a run of the
// one-bone group holds the run's length in place of its weights.
struct eDynamicMeshSkinVert {
    uint32_t GetRunLength() const;
    // Bone i of the vertex, 0 <= i < 4.
    uint8_t GetBone(int i) const;

    int16_t pos[3] = {}; // × the mesh's inverse position scale
    uint8_t bone0 = 0;
    uint8_t bone1 = 0;
    int8_t normal[3] = {}; // ÷ 64
    uint8_t bone2 = 0;
    uint8_t weights[3] = {}; // ÷ 255; the run length on a run's first one-bone vertex
    uint8_t bone3 = 0;
};
static_assert(sizeof(eDynamicMeshSkinVert) == 16, "skin vertices are stored raw");

// u and v ÷ 1024, stored raw.
struct eDynamicMeshTexCoord {
    int16_t u = 0;
    int16_t v = 0;
};
static_assert(sizeof(eDynamicMeshTexCoord) == 4, "texture coordinates are stored raw");

class eDynamicMeshVisData : public cMemPoolAllocated {
public:
    static constexpr int kNumSlots = 32; // material slots
    static constexpr int kMaxPerSlot = 255; // lists or targets of one kind, an 8-bit count
    static constexpr int kMaxMorphTargets = 32; // bits of a model's morph mask
    static constexpr int kMaxMorphVerts = 3028; // the skinning's morph working copy
    static constexpr unsigned int kVertexBlockVersion = 1; // of each nested vertex block
    static constexpr uint16_t kStripCut = 0xFFFF; // an index that restarts a strip

    // The lists and targets of one material slot.
    struct eSlot {
        cArray<eDynamicMeshVisSkinTriList> skinLists;
        cArray<eDynamicMeshVisTriList> triLists;
        cArray<eDynamicMeshMorphTarget> morphTargets;
    };

    eDynamicMeshVisData();
    eDynamicMeshVisData(const eDynamicMeshVisData&) = delete;
    // Releases the buffers under the device lock; the arrays go with the record.
    ~eDynamicMeshVisData();
    // Copies every array and makes buffers of its own from them.
    eDynamicMeshVisData& operator=(const eDynamicMeshVisData& source);

    // A record in the video pool of pool (pool itself when it names none, the heap without
    // a pool); null when the pool refuses.
    static eDynamicMeshVisData* Create(cMemPool* pool);

    bool IsStrips() const { return m_bStrips; }
    // No bounds check: 0 <= slot < kNumSlots.
    const eSlot& GetSlot(int slot) const { return m_slots[slot]; }
    // The largest per-slot morph-target count.
    int GetMaxMorphTargets() const;
    int GetNumSkinVerts() const { return m_skinVerts.GetSize(); }
    const cArray<eDynamicMeshSkinVert>& GetSkinVerts() const { return m_skinVerts; }
    const cArray<eDynamicMeshTexCoord>& GetTexCoords() const { return m_texCoords; }
    int GetNumRigidVerts() const { return m_nNumRigidVerts; }
    // Empty when the other form was loaded.
    const cArray<eStaticMeshCompactVertex>& GetRigidVerts() const { return m_rigidVerts; }
    const cArray<eStaticMeshFullVertex>& GetRigidFullVerts() const { return m_rigidFullVerts; }
    const cArray<uint16_t>& GetIndices() const { return m_indices; }
    int32_t GetReserved() const { return m_nReserved; }
    const cName& GetName() const { return m_name; }
    osGpuBuffer* GetVertexBuffer() const { return m_pVertexBuffer.get(); }
    osGpuBuffer* GetIndexBuffer() const { return m_pIndexBuffer.get(); }

    // What the writing tools build: the arrays, without buffers until CreateBuffers.
    eSlot& EditSlot(int slot) { return m_slots[slot]; }
    void SetStrips(bool strips) { m_bStrips = strips; }
    void SetSkinVerts(const cArray<eDynamicMeshSkinVert>& verts, const cArray<eDynamicMeshTexCoord>& texCoords);
    void SetRigidVerts(const cArray<eStaticMeshCompactVertex>& verts);
    void SetIndices(const cArray<uint16_t>& indices) { m_indices = indices; }
    void SetReserved(int32_t value) { m_nReserved = value; }
    void SetName(const cName& name) { m_name = name; }

    // The record as the platform block stores it, checked against itself (lists inside
    // the vertex and index data, every index inside its list, bone groups and runs that
    // add up, morph targets inside the slot's skinned vertices); no buffers yet. False,
    // logged, for counts the block cannot hold or data that does not fit: the record is
    // then to be deleted.
    bool Read(cReadBlock& block);
    void Write(cWriteBlock& block) const;
    // True when the rigid lists' nodes and the skin vertices' bones exist in a mesh of
    // nodeCount nodes and boneCount bones; logged otherwise.
    bool FitsHierarchy(int nodeCount, int boneCount, const char* filename) const;
    // Makes the buffers from the loaded vertex form and the indices and uploads them, each
    // device call under the device lock; none for an empty array or without a device.
    // False, logged, when one fails.
    bool CreateBuffers();

private:
    bool ReadSlots(cReadBlock& block);
    bool ReadVertices(cReadBlock& block);
    // The nested block of rigid vertices of one form into array, or skipped when the
    // platform loads the other form.
    template <class Vertex>
    bool ReadVertexBlock(cReadBlock& block, bool load, cArray<Vertex>& array);
    bool IsConsistent(const char* filename) const;
    bool IsSkinListValid(const eDynamicMeshVisSkinTriList& list) const;
    // count indices from start exist and each names a vertex below numVerts.
    bool AreIndicesValid(uint32_t start, int numTris, int numVerts) const;
    // Each vertex of the list's groups names bones below boneCount.
    bool AreBonesValid(const eDynamicMeshVisSkinTriList& list, int boneCount) const;
    // The loaded rigid vertex form, its bytes and stride.
    const void* GetRigidData() const;
    uint32_t GetRigidStride() const;
    static bool UsesCompactVerts();

    eSlot m_slots[kNumSlots];
    bool m_bStrips = false; // the index data of all lists are triangle strips
    cArray<eDynamicMeshSkinVert> m_skinVerts;
    cArray<eDynamicMeshTexCoord> m_texCoords; // one per skin vertex
    int32_t m_nNumRigidVerts = 0;
    cArray<eStaticMeshCompactVertex> m_rigidVerts; // the form with vertex shaders
    cArray<eStaticMeshFullVertex> m_rigidFullVerts; // the form without
    cArray<uint16_t> m_indices;
    int32_t m_nReserved = 0; // stored and written back
    cName m_name; // stored and written back
    std::unique_ptr<osGpuBuffer> m_pVertexBuffer;
    std::unique_ptr<osGpuBuffer> m_pIndexBuffer;
};
