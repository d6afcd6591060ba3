#pragma once

// eBspTree: a small binary space partition of a region: the exact volume of a room and of
// a fluid. Nodes are three bytes (plane, back child, front child) over a plane list; it may
// also carry hull data, a triangle mesh of the volume that is only drawn for debugging,
// kept in the "BspTree Draw Pool". The tree owns its arrays and its hull data; it is read
// inside its owner's block. Loaded on the loader thread, queried on the main thread.
//
// Two readings of the same walk (node 0 on; n·p − d ≥ 0 goes front, else back):
// - Contains(point) is the room's sense: the front leaf 254 (open space) means inside.
// - IsInSolid(point), Intersect and the fluid users take the back leaf 255 (solid) as
//   inside: the fluid is the tree's solid.
//
// Small helper types that share this header:
// - eBspNode: one node's three bytes.
// - eBspHullData: the drawable triangle mesh.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cReflected.h"
#include "eRuntime/system/ePlatformWriteTable.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mVolume.h"

#include <cstdint>

class cMemPool;
class eCamera;
class eShape;
class mOCS;

struct eBspNode {
    static constexpr uint8_t kFrontLeaf = 254; // open space; only on the front side
    static constexpr uint8_t kBackLeaf = 255; // solid; only on the back side
    static constexpr int kMaxNodes = 254; // a child below 254 names a node
    static constexpr unsigned int kStoredSize = 3;

    uint8_t plane = 0;
    uint8_t back = kBackLeaf;
    uint8_t front = kFrontLeaf;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
    bool operator==(const eBspNode&) const = default;
};

// The drawable hull of a tree: triangles over vertices, and the draw colour. Allocated in
// the draw pool with its arrays, owned by its tree.
class eBspHullData : public cMemPoolAllocated {
public:
    cArray<mVec3> vertices;
    cArray<uint16_t> indices; // three per triangle
    uint32_t colour = 0;
};

class eBspTree : public cReflected<eBspTree, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eBspTree", .friendlyName = "BspTree", .id = 602};
    static constexpr unsigned int kVersion = 1; // of the tree's block, the only one read
    static constexpr unsigned int kPlatformVersion = 1; // of the pc platform block
    static constexpr int kMaxPlanes = 256; // a plane index is one byte
    static constexpr unsigned int kDrawPoolSize = 0x40000; // bytes of the "BspTree Draw Pool"

    using PlatformWriter = void (*)(const eBspTree*, cFile&);

    explicit eBspTree(cBase* owner) : cReflected(owner) {}
    eBspTree(const eBspTree&) = delete;
    // Frees the hull data first, then the planes and nodes.
    ~eBspTree() override;
    // Nodes and planes element by element; the copy keeps its own hull data (none when it
    // had none): a hull record is never shared.
    eBspTree& operator=(const eBspTree& source);

    // Nodes, planes, then the platform block. Version 1 only; another is skipped and gives
    // false. A tree that could loop or index past its planes, or a platform block that
    // fails, is refused (logged) and the tree keeps what it held.
    static const cFields& Fields();
    // The tree read aside is kept once the platform block read too; dropped otherwise.
    bool OnRead(unsigned int version);
    void OnReadFailed();
    // The form inside rooms before version 4 and fluid volumes before version 3: node
    // count, nodes, plane count, planes, in the enclosing block. False (logged) for a tree
    // that could loop or index past its planes; the tree then keeps what it held.
    bool ReadOld(cReadBlock& block);

    // A tree for owner made in pool, read as its holders store it: embedded (type id and
    // block; the null id gives null) or in the old form. False, with *out null and nothing
    // left behind, when it fails.
    static bool ReadOwned(cReadBlock& block, cMemPool* pool, cBase* owner, bool embedded, eBspTree** out);

    // The platform block: hull data present, vertices, indices, colour. PlatformRead skips
    // a block of version 0 and leaves the hull data as it was.
    static bool PlatformRead(eBspTree& tree, cFile& file);
    static ePlatformWriteTable<eBspTree> s_platformWrite;
    void PlatformWrite(cFile& file) const { s_platformWrite.Write(*this, file); }
    void PlatformFree();
    static bool SetPlatformWrite(int platform, PlatformWriter writer)
    {
        return s_platformWrite.Set(platform, writer);
    }

    // The room's reading: true when the walk ends at a front leaf (open space); false for
    // an empty tree.
    bool Contains(const mVec3& point) const;
    // The fluid's reading: true when the walk ends at a back leaf (solid); false for an
    // empty tree.
    bool IsInSolid(const mVec3& point) const;

    // The fluid's classification of a shape placed by frame in the tree's frame: inside
    // (2) when no part of it reaches a front leaf, intersecting (1) when parts reach both
    // leaves, outside (0) when it lies wholly in front leaves. A shape touching a plane
    // from the front counts as in front of it. An empty tree gives outside.
    mVolume::mContainment Contains(const eShape* shape, const mOCS& frame) const;
    // The same with both frames in world space. When outSurface is given and the shape is
    // not outside, also the boundary plane (world space) found by vertical probes through
    // the shape's centre and its box sides; outside when no probe meets one.
    mVolume::mContainment Contains(const mOCS& treeFrame, const eShape* shape, const mOCS& shapeFrame,
                                   mPlane* outSurface) const;

    // The segment query of the surface search, from node: the boundary nearest origin
    // through which the segment a-b enters a back region. planeA and planeB are the plane
    // indices the ends lie on (-1: none). A nearer hit than *ioBestDistSq replaces it,
    // sets *outHit and *outPlane.
    void Intersect(int node, const mVec3& origin, const mVec3& a, const mVec3& b, int planeA, int planeB,
                   bool* outHit, float* ioBestDistSq, mPlane* outPlane) const;

    // Creates the hull record in the draw pool when missing, then copies the triangles.
    void SetHullData(int vertexCount, const mVec3* vertices, int indexCount, const uint16_t* indices,
                     uint32_t colour);
    // Triangle count = index count / 3; without hull data 0, null, null and 0xFFFFFFFF.
    void GetHullData(int* outTriangles, const mVec3** outVertices, const uint16_t** outIndices,
                     uint32_t* outColour) const;
    bool HasHullData() const { return m_pHullData != nullptr; }
    // Queues the hull data, placed by frame, for the camera while the collision view
    // draws fluids, shaded; overlay draws it after the other gizmos.
    void Draw(const eCamera& camera, const mOCS& frame, bool overlay) const;

    int GetNumNodes() const { return m_nodes.GetSize(); }
    int GetNumPlanes() const { return m_planes.GetSize(); }
    const eBspNode& GetNode(int index) const { return m_nodes[index]; }
    const mPlane& GetPlane(int index) const { return m_planes[index]; }
    // Replaces nodes and planes; false (logged), changing nothing, for a tree Validate
    // refuses.
    bool SetNodes(const cArray<eBspNode>& nodes, const cArray<mPlane>& planes);

    // Whether nodes over planeCount planes form a walkable tree: at most kMaxNodes nodes
    // and kMaxPlanes planes, every plane index below planeCount, every child a node below
    // the node count or the leaf code of its own side, and no node reachable from node 0
    // again on its own path (a cycle would walk for ever). An empty tree is valid and
    // contains nothing.
    static bool Validate(const cArray<eBspNode>& nodes, int planeCount);

private:
    // Reads node count, nodes, plane count, planes into the two arrays; false (logged)
    // when a count does not fit the block or the tree is refused.
    static bool ReadTree(cReadBlock& block, cArray<eBspNode>* outNodes, cArray<mPlane>* outPlanes);
    void WriteTree(cWriteBlock& block) const;
    // The block's tree, read into the arrays aside.
    bool ReadTreeAside(cReadBlock& block);
    static void WritePcPlatform(const eBspTree* tree, cFile& file);
    static cMemPool* GetDrawPool();

    cArray<eBspNode> m_nodes; // node 0 is the root
    cArray<mPlane> m_planes;
    eBspHullData* m_pHullData = nullptr; // owned, in the draw pool
    cArray<eBspNode> m_readNodes; // a block's tree until the block has read; not stored, not copied
    cArray<mPlane> m_readPlanes;
};

extern template class cReflected<eBspTree, cBase>;
