#pragma once

// eStaticMeshVisData: the device part of a static mesh: its triangle lists, one vertex
// array and one 16-bit index array shared by all of them, and the vertex and index buffers
// made from those arrays. Owned by its eStaticMesh, in the video pool with all its arrays;
// a copy has arrays and buffers of its own. Read on the loader thread, with every device
// call under the device lock; drawn on the main thread inside a frame.
//
// Small helper types that share this header:
// - eStaticMeshVisTriList: one triangle list.
// - eStaticMeshCompactVertex, eStaticMeshFullVertex: the two stored vertex forms.

#include "cFoundation/container/cArray.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

#include <cstdint>
#include <memory>

class cMemPool;
class cReadBlock;
class cWriteBlock;
class osGpuBuffer;

struct eStaticMeshVisTriList {
    static constexpr uint32_t kBaseVertexMask = 0x7FFFFFFFu; // bit 31 is a flag drawing ignores
    static constexpr unsigned int kStoredSize = 14; // bytes

    uint32_t baseVertex = 0; // added to every index of the list when drawing
    uint32_t firstIndex = 0; // into the index array
    uint16_t numVerts = 0; // stored, not used
    uint16_t numPrims = 0; // triangles; for strips the strip length minus 2
    uint16_t materialIndex = 0; // into the model's material set

    uint32_t GetBaseVertex() const { return baseVertex & kBaseVertexMask; }
    // Indices the list draws: numPrims + 2 for a strip, 3 × numPrims for a list.
    uint32_t GetNumIndices(bool strips) const;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

// The model vertex: position x, y, z (1/128 model units for static meshes) and u, then
// normal x, y, z and v.
struct eStaticMeshCompactVertex {
    int16_t position[3] = {};
    int16_t u = 0;
    int16_t normal[3] = {};
    int16_t v = 0;
};
static_assert(sizeof(eStaticMeshCompactVertex) == 16, "the compact vertex is stored raw");

// The form of a platform without compact vertices, in model units.
struct eStaticMeshFullVertex {
    float position[3] = {};
    float normal[3] = {};
    float uv[2] = {};
};
static_assert(sizeof(eStaticMeshFullVertex) == 32, "the full vertex is stored raw");

class eStaticMeshVisData : public cMemPoolAllocated {
public:
    static constexpr unsigned int kVertexBlockVersion = 1; // of each nested vertex block
    static constexpr unsigned int kColorsVersion = 5; // the only platform block holding colours
    static constexpr unsigned int kTrailingDataVersion = 3; // its block ends with data to skip

    eStaticMeshVisData();
    eStaticMeshVisData(const eStaticMeshVisData&) = delete;
    // Releases the buffers under the device lock; the arrays go with the record.
    ~eStaticMeshVisData();
    // Copies every array and makes buffers of its own from them.
    eStaticMeshVisData& operator=(const eStaticMeshVisData& source);

    // A record in the video pool of pool (pool itself when it names none, the heap
    // without a pool); null when the pool refuses.
    static eStaticMeshVisData* Create(cMemPool* pool);

    bool IsStrips() const { return m_bStrips; }
    int GetNumTriLists() const { return m_triLists.GetSize(); }
    // No bounds check: 0 <= index < GetNumTriLists().
    const eStaticMeshVisTriList& GetTriList(int index) const { return m_triLists[index]; }
    int GetNumVerts() const { return m_nNumVerts; }
    // Empty when the other form was loaded.
    const cArray<eStaticMeshCompactVertex>& GetCompactVerts() const { return m_compactVerts; }
    const cArray<eStaticMeshFullVertex>& GetFullVerts() const { return m_fullVerts; }
    int GetNumIndices() const { return m_indices.GetSize(); }
    const cArray<uint16_t>& GetIndices() const { return m_indices; }
    // One per vertex, only from platform blocks of kColorsVersion; else empty.
    const cArray<uint32_t>& GetColors() const { return m_colors; }
    osGpuBuffer* GetVertexBuffer() const { return m_pVertexBuffer.get(); }
    osGpuBuffer* GetIndexBuffer() const { return m_pIndexBuffer.get(); }
    // Bytes per vertex of the loaded form.
    uint32_t GetVertexStride() const;

    // What the writing tools build: the arrays, without buffers until CreateBuffers.
    void SetStrips(bool strips) { m_bStrips = strips; }
    void SetTriLists(int count, const eStaticMeshVisTriList* lists);
    void SetCompactVerts(int count, const eStaticMeshCompactVertex* vertices);
    void SetIndices(int count, const uint16_t* indices);
    // Makes the buffers from the loaded vertex form and the indices, under the device
    // lock; none for an empty array (or without a device). False, logged, when one fails.
    bool CreateBuffers();

    // Every list's indices lie in the index array and, with its base vertex, in the
    // vertex array; colours, when present, one per vertex. Logged when not.
    bool IsConsistent() const;

    // The record from the platform block (its version decides the trailing parts), the
    // buffers made from it. False, logged, for counts or lists the block cannot hold or
    // that do not fit the arrays, or a failed buffer: the record is then to be deleted.
    bool Read(cReadBlock& block, cMemPool* pool);
    void Write(cWriteBlock& block) const;

    // Draws list index from the buffers, with colourStream (4 bytes per vertex) in input
    // slot 1 when given; counts the static triangles and the draw call. The material and
    // programs are the caller's; main thread, inside a frame.
    void DrawTriList(int index, osGpuBuffer* colourStream) const;

private:
    // Reads the nested block of vertices of one form into array, or skips it when the
    // platform loads the other form.
    template <class Vertex>
    bool ReadVertexBlock(cReadBlock& block, bool load, cArray<Vertex>& array);
    // The vertex form this platform's device draws.
    static bool UsesCompactVerts();

    bool m_bStrips = false; // the lists are triangle strips
    cArray<eStaticMeshVisTriList> m_triLists;
    int32_t m_nNumVerts = 0;
    cArray<eStaticMeshCompactVertex> m_compactVerts;
    cArray<eStaticMeshFullVertex> m_fullVerts;
    cArray<uint16_t> m_indices;
    std::unique_ptr<osGpuBuffer> m_pVertexBuffer;
    std::unique_ptr<osGpuBuffer> m_pIndexBuffer;
    cArray<uint32_t> m_colors;
};
