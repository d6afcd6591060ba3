#pragma once

// eMeshShape: the collision shape of static model geometry: an indexed triangle mesh with a
// plane and a feature mask per triangle, grouped into leaves of consecutive triangles that
// hang under a tree of boxes (the collider tree). A leaf is the shape's primitive: casts
// and contact queries test the triangles of one leaf, and VisitLeaves walks the tree for
// the world's queries (the world's own walk reads the tree as an eColliderTree). No volume,
// no inertia, never a moving body. Read from its block and
// never changed afterwards; main thread only.

#include "cFoundation/container/cArray.h"
#include "eRuntime/collision/shape/eColliderTree.h"
#include "eRuntime/collision/shape/eShape.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class mTriangle;

// One triangle: three vertex indices, its plane and its mask of enabled features
// (mTriangle flags). Stored as five 16-bit values.
struct eMeshTri {
    static constexpr unsigned int kStoredSize = 10;
    uint16_t vertices[3] = {0, 0, 0};
    uint16_t plane = 0;
    uint16_t mask = 0;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

// A node of the collider tree. Above kMaxTerminalCode the node is inner: its children are
// consecutive nodes from code & kIndexMask, one per set bit of kChildBits (one to three);
// otherwise it is terminal and code & kIndexMask is its first leaf.
struct eMeshNode {
    static constexpr unsigned int kStoredSize = 4;
    static constexpr uint16_t kMaxTerminalCode = 0x1FFF;
    static constexpr uint16_t kIndexMask = 0x1FFF;
    static constexpr uint16_t kChildBits[3] = {0x8000, 0x4000, 0x2000};
    uint16_t code = 0;
    uint16_t box = 0; // node box index

    bool IsInner() const { return code > kMaxTerminalCode; }
    int GetIndex() const { return code & kIndexMask; }
    int GetChildCount() const;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

// A run of triangles with one surface. Stored as count, first triangle, surface, box.
struct eMeshLeaf {
    static constexpr unsigned int kStoredSize = 6;
    static constexpr uint8_t kLastBit = 0x80; // the last leaf of its terminal node's run
    static constexpr uint8_t kCountMask = 0x7F;
    uint8_t count = 0;
    uint8_t surface = 0; // the geometry's surface slot
    uint16_t firstTri = 0;
    uint16_t box = 0; // node box index of the leaf's own box

    int GetTriCount() const { return count & kCountMask; }
    bool IsLast() const { return (count & kLastBit) != 0; }

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

class eMeshShape : public cReflected<eMeshShape, eShape>, public eColliderTree {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eMeshShape", .friendlyName = "MeshShape", .id = 556};
    static constexpr unsigned int kVersion = 4;
    static constexpr unsigned int kOldestVersion = 3; // its triangles are re-ordered on read
    // Depth of the deepest leaf the walk's stack takes (two pending siblings per level).
    static constexpr int kMaxTreeDepth = 30;

    explicit eMeshShape(cBase* owner) : cReflected(owner) {}

    // Version 4: the shape block, surface count, bounds, vertices, planes, triangles, node
    // boxes, nodes, leaves.
    // Versions 3 and 4. An index outside its array (vertex, plane, triangle run, box, child,
    // leaf run), a child not after its parent or a tree deeper than kMaxTreeDepth refuses
    // the block, logged, and the shape keeps what it held. Sets the bounding radius.
    static const cFields& Fields();
    bool OnRead(unsigned int /*version*/)
    {
        KeepReadFields();
        return true;
    }
    void OnReadFailed() { RestoreReadFields(); }

    // Replaces every array, as a read would, and sets the bounding radius; false (nothing
    // changed) for data that Read would refuse. For the builders of collider trees.
    bool SetData(const cArray<mVec3>& vertices, const cArray<mPlane>& planes, const cArray<eMeshTri>& triangles,
                 const cArray<mBox>& nodeBoxes, const cArray<eMeshNode>& nodes, const cArray<eMeshLeaf>& leaves,
                 uint16_t surfaceCount, const mBox& bounds);

    const cArray<mVec3>& GetVertices() const { return m_vertices; }
    const cArray<mPlane>& GetPlanes() const { return m_planes; }
    const cArray<eMeshTri>& GetTriangles() const { return m_triangles; }
    const cArray<mBox>& GetNodeBoxes() const { return m_nodeBoxes; }
    const cArray<eMeshNode>& GetNodes() const { return m_nodes; }
    const cArray<eMeshLeaf>& GetLeaves() const { return m_leaves; }
    const mBox& GetBounds() const { return m_bounds; }
    int GetNumSurfaces() const { return m_surfaceCount; }

    // The collider tree as the world's walk reads it.
    int GetNumNodes() const override { return m_nodes.GetSize(); }
    uint16_t GetNodeCode(int node) const override { return m_nodes[node].code; }
    uint16_t GetNodeBoxIndex(int node) const override { return m_nodes[node].box; }
    int GetNumLeaves() const override { return m_leaves.GetSize(); }
    uint8_t GetLeafCountByte(int leaf) const override { return m_leaves[leaf].count; }
    uint8_t GetLeafSurface(int leaf) const override { return m_leaves[leaf].surface; }
    uint16_t GetLeafBoxIndex(int leaf) const override { return m_leaves[leaf].box; }
    int GetNumBoxes() const override { return m_nodeBoxes.GetSize(); }
    const mBox& GetBox(int box) const override { return m_nodeBoxes[box]; }

    // The triangles of leaf as planed, masked triangles; their count (0 for a leaf outside
    // the mesh). outTriangles holds at least eMeshLeaf::kCountMask.
    int GetLeafTriangles(int leaf, mTriangle* outTriangles) const;

    // The support feature of one triangle (corners, unit edge directions p0→p1, p1→p2,
    // p2→p0, unit normal, feature mask) against direction; shared with the heightmap.
    static void GetLocalSupport(const mVec3* corners, const mVec3* edges, const mVec3& normal, uint32_t mask,
                                const mVec3& direction, eCollisionSupport* outFeature);

    // Walks the collider tree from the root. classify(box) gives 0 (drop), 1 (look inside)
    // or 2 (take everything below untested); every leaf of a terminal node reached goes to
    // visit(leaf, classification) (a leaf's own box must classify non-zero first unless the
    // node was taken whole), which returns false to stop. False when visit stopped it.
    template <class Classify, class Visit>
    bool VisitLeaves(int classification, Classify&& classify, Visit&& visit) const;

    bool CastRay(const mRay& ray, const eCollisionInfo& info, mVec3* outPoint, mVec3* outNormal,
                 float* outDistance) const override;
    bool CastSphere(const mSphere& sphere, const mCollideInfo& sweep, const eCollisionInfo& info, mVec3* outCentre,
                    mVec3* outNormal, float* outDistance) const override;
    bool GetSweptContacts(int count, const mSphere* spheres, const mCollideInfo* sweeps, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    bool GetEmbedContacts(int count, const mSphere* spheres, const eCollisionInfo& info,
                          eContactCollector* collector) const override;
    // The root's box, placed by frame.
    void GetAABB(mBox* outBox, const mOCS& frame) const override;
    void GetProjectedMinMax(const mVec3& axis, const mOCS& frame, float* outMin, float* outMax) const override;
    // The terrain is always the second shape: the box, capsule, sphere, compound and (through
    // the generic test) cylinder tests get this shape's primitive; a terrain partner (mesh or
    // heightmap) gives no test: false, no contacts.
    using eShape::Collide;
    bool Collide(const eHeightmapShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMeshShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCompoundShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCylinderShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eMultiSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eConvexHullShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eBoxShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eCapsuleShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eSphereShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    bool Collide(const eShape* other, int thisPrimitive, int otherPrimitive, const mOCS& thisFrame,
                 const mOCS& otherFrame, eCollisionContactInfo* info) const override;
    void GetInertialTensor(float mass, mVec3* outDiagonal) const override;
    float GetVolume() const override;

private:
    struct cMeshData; // the arrays of one read, checked before they replace the shape's
    static bool IsValid(const cMeshData& data);
    void Take(const cMeshData& data);
    // Every member of the mesh in one form: read aside, checked, and only then kept.
    void WriteMesh(cWriteBlock& block) const;
    bool ReadMesh(cReadBlock& block);
    // Version 3 wound triangles from another corner: each takes the cyclic order whose
    // barycentric coordinates rebuild its centroid best, its mask turned with it.
    static void ReorderOldTriangles(const cArray<mVec3>& vertices, cArray<eMeshTri>* triangles);
    // The root's box; the stored bounds for a mesh without nodes.
    const mBox& GetRootBox() const;
    // The root box's centre placed by frame and its half sizes along frame's axes.
    void PlaceRootBox(const mOCS& frame, mVec3* outCentre, mVec3* outHalf) const;

    cArray<mVec3> m_vertices;
    cArray<mPlane> m_planes; // one per triangle, by index
    cArray<eMeshTri> m_triangles; // leaf after leaf
    cArray<mBox> m_nodeBoxes; // of nodes and of leaves
    cArray<eMeshNode> m_nodes; // node 0 is the root
    cArray<eMeshLeaf> m_leaves;
    uint16_t m_surfaceCount = 0;
    mBox m_bounds = mBox(mVec3(0.0f), mVec3(0.0f)); // as stored
};

template <class Classify, class Visit>
bool eMeshShape::VisitLeaves(int classification, Classify&& classify, Visit&& visit) const
{
    if (m_nodes.GetSize() == 0) {
        return true;
    }
    struct Pending {
        int node;
        int classification;
    };
    Pending stack[2 * kMaxTreeDepth + 4];
    int depth = 0;
    stack[depth++] = {0, classification};
    while (depth > 0) {
        Pending pending = stack[--depth];
        const eMeshNode& node = m_nodes[pending.node];
        if (pending.classification != 2) {
            pending.classification = classify(static_cast<const mBox&>(m_nodeBoxes[node.box]));
            if (pending.classification == 0) {
                continue;
            }
        }
        if (node.IsInner()) {
            int child = node.GetIndex();
            for (const uint16_t bit : eMeshNode::kChildBits) {
                if ((node.code & bit) != 0) {
                    stack[depth++] = {child++, pending.classification};
                }
            }
            continue;
        }
        for (int leaf = node.GetIndex();; ++leaf) {
            const eMeshLeaf& record = m_leaves[leaf];
            const bool inside = pending.classification == 2 ||
                classify(static_cast<const mBox&>(m_nodeBoxes[record.box])) != 0;
            if (inside && !visit(leaf, pending.classification)) {
                return false;
            }
            if (record.IsLast()) {
                break;
            }
        }
    }
    return true;
}

extern template class cReflected<eMeshShape, eShape>;
