#pragma once

// eDynamicMesh: the mesh of an animated model: named nodes with their rest frames, the bones
// that skin the mesh to consecutive nodes, look-at records, the collision shapes attached to
// nodes, the drawable visibility data and the optional extruded-shadow data, all owned by
// the mesh. Loaded once (on the loader thread, device work under the device lock) and then
// read by every model that uses it on the main thread.

#include "cFoundation/container/cArray.h"
#include "cFoundation/container/cBaseArray.h"
#include "eRuntime/anim/eDynamicMeshNode.h"
#include "eRuntime/geom/eMesh.h"
#include "eRuntime/system/ePlatformWriteTable.h"

#include <cstdint>

class mOCS;
class eDynamicMeshExtrudedShadow;
class eDynamicMeshVisData;

class eDynamicMesh : public cReflected<eDynamicMesh, eMesh> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eDynamicMesh", .friendlyName = "Dynamic Mesh", .id = 28};
    static constexpr unsigned int kVersion = 8; // of the mesh block
    static constexpr unsigned int kOldestVersion = 6;
    static constexpr unsigned int kPlatformVersion = 6; // of the platform block
    static constexpr int kMaxBones = 255; // the skinning's bone matrices
    static constexpr int kNumReserved = 4;
    static constexpr float kPositionScale = 1024.0f;

    using PlatformWriter = ePlatformWriteTable<eDynamicMesh>::Writer;

    explicit eDynamicMesh(cBase* owner);
    // Copies share nothing: each owns its own visibility and extruded-shadow data.
    eDynamicMesh(const eDynamicMesh&) = delete;
    eDynamicMesh& operator=(const eDynamicMesh& other);
    ~eDynamicMesh() override;

    // Stored: the hierarchy, the collision shapes, the extruded shadow (version 8) and the
    // platform block. Versions 6 to 8. Refuses (false, logged, the mesh left empty) a block
    // whose counts or indices do not fit the mesh they describe.
    static const cFields& Fields();

    int GetNodeCount() const { return m_nodes.GetSize(); }
    // No bounds check: 0 <= i < GetNodeCount().
    const eDynamicMeshNode& GetNode(int i) const { return m_nodes[i]; }
    // The first node at or after start named name; -1 for an empty name, a start not below
    // the count, or no match.
    int GetNodeIndex(const cName& name, int start) const;
    // out = node's rest frame relative to ancestor; false when the parent chain from node
    // never meets ancestor (node a root included).
    bool GetNodeToParent(int node, int ancestor, mOCS* out) const;

    int GetFirstSkinnedNode() const { return m_nFirstSkinnedNode; }
    int GetBoneCount() const { return m_bones.GetSize(); }
    const eDynamicMeshBone& GetBone(int i) const { return m_bones[i]; }
    int GetLookAtCount() const { return m_lookAts.GetSize(); }
    const eDynamicMeshLookAt& GetLookAt(int i) const { return m_lookAts[i]; }
    int GetMorphTargetCount() const { return m_nMorphTargets; }
    int16_t GetReserved(int i) const { return m_reserved[i]; }

    int GetCollisionShapeCount() const { return m_shapes.GetSize(); }
    const cBase* GetCollisionShape(int i) const { return m_shapes.Get(i); }
    // The first shape named name; -1 for an empty name or no match.
    int GetCollisionShapeIndex(const cName& name) const;

    const eDynamicMeshVisData* GetVisData() const { return m_pVisData; }
    const eDynamicMeshExtrudedShadow* GetExtrudedShadow() const { return m_pExtrudedShadow; }
    // Visibility data with at least one skin vertex.
    bool HasSkin() const;

    // The writer of one target platform's block; false (logged) outside the table.
    static bool SetPlatformWrite(int platform, PlatformWriter writer);
    // The writers of the platform block; slot 0 (this platform) filled from the start.
    static ePlatformWriteTable<eDynamicMesh> s_platformWrite;

    // Building a mesh (tools and tests): the arrays are taken as given; the mesh owns the
    // data objects handed to it (made in the pool that holds the mesh) and deletes what it
    // held before.
    void SetFirstSkinnedNode(int16_t node) { m_nFirstSkinnedNode = node; }
    void SetReserved(int i, int16_t value) { m_reserved[i] = value; }
    cArray<eDynamicMeshNode>& EditNodes() { return m_nodes; }
    cArray<eDynamicMeshBone>& EditBones() { return m_bones; }
    cArray<eDynamicMeshLookAt>& EditLookAts() { return m_lookAts; }
    cBaseArray& EditCollisionShapes() { return m_shapes; }
    void SetVisData(eDynamicMeshVisData* visData);
    void SetExtrudedShadow(eDynamicMeshExtrudedShadow* shadow);

private:
    // Where the mesh's data objects go: given, else the pool that holds the mesh, else the
    // global pool (a mesh outside every pool).
    cMemPool* GetDataPool(cMemPool* given) const;
    // Releases the extruded-shadow data, then the platform data.
    void Free();
    void PlatformFree();
    // Free, and every array and count back to a new mesh's.
    void Empty();
    // A part of the mesh's own that fails leaves it empty: false.
    bool Refuse();
    // The platform block: the visibility data, checked against the hierarchy, with its
    // device buffers. False (logged) when it does not fit the mesh.
    bool PlatformRead(cFile& file, cMemPool* pool);
    static bool ReadPlatformBlock(eDynamicMesh& mesh, cFile& file);
    // The writer of this platform, installed in slot 0.
    static void PlatformWritePc(const eDynamicMesh* mesh, cFile& file);

    // The mesh's own part of the block: the hierarchy (first skinned node, reserved words,
    // nodes, bones, look-ats), read into an emptied mesh and checked; the collision shapes;
    // the extruded shadow, stored while there is one.
    void WriteHierarchy(cWriteBlock& block) const;
    bool ReadHierarchy(cReadBlock& block);
    void WriteCollisionShapes(cWriteBlock& block) const;
    bool ReadCollisionShapes(cReadBlock& block);
    // The collision-shape list of version 6, which nothing uses any more.
    static bool SkipOldCollisionShapes(cReadBlock& block);
    void WriteExtrudedShadow(cWriteBlock& block) const;
    bool ReadExtrudedShadow(cReadBlock& block);
    // True when the hierarchy's indices stay inside the mesh (logged otherwise).
    bool IsHierarchyValid(const char* filename) const;

    int16_t m_nFirstSkinnedNode = 0; // node that bone 0 follows; bone i follows node + i
    int16_t m_reserved[kNumReserved] = {}; // stored and written back unchanged
    int16_t m_nMorphTargets = 0; // the largest per-slot morph-target count; not stored
    cArray<eDynamicMeshNode> m_nodes; // parents before children
    cArray<eDynamicMeshBone> m_bones;
    cArray<eDynamicMeshLookAt> m_lookAts; // in increasing node order
    cBaseArray m_shapes; // named collision shapes
    eDynamicMeshVisData* m_pVisData = nullptr; // owned, may be null
    eDynamicMeshExtrudedShadow* m_pExtrudedShadow = nullptr; // owned, may be null
};

extern template class cReflected<eDynamicMesh, eMesh>;
