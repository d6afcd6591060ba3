#pragma once

// eStaticMesh: the mesh of static models: its levels of detail, each a run of triangle
// lists with a bounding-box tree over them, the mesh's collision shape and its visibility
// data (the vertex, index and triangle-list arrays and their device buffers). It owns all
// of them; a copy owns copies of its own. Read on the loader thread (device work under the
// device lock), drawn on the main thread.
//
// Small helper types that share this header:
// - eStaticMeshVisNode: one node of a level's box tree.
// - eStaticMeshVisLOD: one level of detail.

#include "eRuntime/geom/eMesh.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include "cFoundation/container/cArray.h"
#include "mAlgebra/mBox.h"

#include <cstdint>

class eStaticMeshVisData;

// Two words: the triangle list drawn at the node, and where its children lie.
struct eStaticMeshVisNode {
    static constexpr uint16_t kNoTriList = 0xFFFF;
    static constexpr uint16_t kChildIndexMask = 0x1FFF; // bits 0-12: the first child's index
    static constexpr uint16_t kFirstChild = 0x8000; // each slot present lies at the next index
    static constexpr uint16_t kSecondChild = 0x4000;
    static constexpr uint16_t kThirdChild = 0x2000;
    static constexpr uint16_t kChildSlots = kFirstChild | kSecondChild | kThirdChild;
    static constexpr unsigned int kStoredSize = 4; // bytes

    uint16_t triList = kNoTriList; // index into the visibility data's lists, or kNoTriList
    uint16_t children = 0;

    bool IsLeaf() const { return (children & kChildSlots) == 0; }
    int GetFirstChild() const { return children & kChildIndexMask; }
    // The present slots, 0 to 3; they lie at consecutive indices from GetFirstChild.
    int GetNumChildren() const;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

// One level of detail: its triangle lists are numTriLists consecutive lists of the
// visibility data from firstTriList; nodes and boxes have one entry per node, node 0 the
// root, boxes in model units.
struct eStaticMeshVisLOD {
    static constexpr int kMaxNodes = 8192; // node indices fit in 13 bits

    int32_t reserved = 0; // stored, not used
    int32_t numTriLists = 0;
    int32_t firstTriList = 0;
    cArray<eStaticMeshVisNode> nodes;
    cArray<mBox> boxes;
};

class eStaticMesh : public cReflected<eStaticMesh, eMesh> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eStaticMesh", .friendlyName = "Static Mesh", .id = 20};
    static constexpr unsigned int kVersion = 6; // of the mesh's own block
    static constexpr unsigned int kOldestVersion = 4; // nodes and boxes interleaved, no collision shape
    static constexpr unsigned int kPlatformVersion = 6; // of the platform block
    static constexpr unsigned int kOldestPlatformVersion = 2; // older blocks are skipped: no visibility data
    static constexpr float kPositionScale = 128.0f; // stored units per model unit

    explicit eStaticMesh(cBase* owner);
    eStaticMesh(const eStaticMesh&) = delete;
    ~eStaticMesh() override;
    // Copies the mesh fields and the levels; the copy gets visibility data (with device
    // buffers) and a collision shape of its own, copied from the source's.
    eStaticMesh& operator=(const eStaticMesh& source);

    // Stored: the levels, the collision shape (version 5 on) and the platform block; the
    // editor's page is the mesh's own, empty. Versions 4 to 6. False, with the block skipped
    // and the mesh left without levels, visibility data or shape, for another version, a
    // failing part, or levels, nodes or lists that do not fit the data (logged).
    static const cFields& Fields();
    // Every level's lists, nodes and children inside what the mesh holds.
    bool OnRead(unsigned int version);

    int GetNumLODs() const { return m_lods.GetSize(); }
    // No bounds check: 0 <= index < GetNumLODs().
    const eStaticMeshVisLOD& GetLOD(int index) const { return m_lods[index]; }
    // The levels as the writing tools build them.
    cArray<eStaticMeshVisLOD>& GetLODs() { return m_lods; }
    const eStaticMeshVisData* GetVisData() const { return m_pVisData; }
    // Takes ownership of data (from the video pool of the mesh's pool), freeing the old.
    void SetVisData(eStaticMeshVisData* data);
    cBase* GetCollisionShape() const { return m_pCollisionShape; }
    // Takes ownership of shape, deleting the old one.
    void SetCollisionShape(cBase* shape);

    // The writers of the platform block; slot 0 (this platform) filled from the start.
    static ePlatformWriteTable<eStaticMesh> s_platformWrite;

private:
    // The platform block: visibility data when its version is accepted.
    bool PlatformRead(cFile& file, cMemPool* pool);
    void PlatformWrite(cFile& file) const;
    void PlatformFree();
    // The visibility data of a copy: a copy of source's, in this mesh's video pool.
    void CopyPlatformData(const eStaticMesh& source);
    int GetNumVisTriLists() const; // 0 without visibility data
    // PlatformFree, then the collision shape.
    void Free();
    // The levels: their count, then each level's fields and its nodes and boxes in the
    // form of the block's version; read into a mesh emptied first.
    void WriteLODs(cWriteBlock& block) const;
    bool ReadLODs(cReadBlock& block);
    void WriteCollisionShape(cWriteBlock& block) const;
    bool ReadCollisionShape(cReadBlock& block);
    static bool ReadPlatformBlock(eStaticMesh& mesh, cFile& file);
    // A part of the mesh's own that fails leaves it without levels, visibility data or
    // shape: false.
    bool Refuse();
    // Every level's lists, nodes and children lie inside what the mesh holds (logged).
    bool IsConsistent() const;

    cArray<eStaticMeshVisLOD> m_lods;
    eStaticMeshVisData* m_pVisData = nullptr; // owned, in the video pool
    cBase* m_pCollisionShape = nullptr; // owned
};

extern template class cReflected<eStaticMesh, eMesh>;
