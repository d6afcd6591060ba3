/*
 * Divides space by a binary tree of planes and tells on which side points and shapes lie. Each
 * node names a plane and two children by byte index, and a walk from node 0 ends at front or back
 * leaves. New nodes pass Validate before SetNodes or the reading paths store them, and the walks
 * rely on that to end and to stay in range. For a shape that is not outside, the tree can also
 * give a surface plane, found by Intersect. The hull for drawing is kept apart, in memory from the
 * draw pool.
 */
#include "eRuntime/collision/shape/eBspTree.h"

#include "eRuntime/collision/shape/eShape.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/memory/cDynamicMemPool.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mBox.h"

#include <cfloat>

template class cReflected<eBspTree, cBase>;

namespace {

// Created at library load, like every tree's hull lives there.
cDynamicMemPool s_drawPool {"BspTree Draw Pool", eBspTree::kDrawPoolSize, 0};

} // namespace

ePlatformWriteTable<eBspTree> eBspTree::s_platformWrite(&eBspTree::WritePcPlatform);

void eBspNode::Write(cWriteBlock& block) const
{
    block.Write(plane);
    block.Write(back);
    block.Write(front);
}

void eBspNode::Read(cReadBlock& block)
{
    block.Read(plane);
    block.Read(back);
    block.Read(front);
}

eBspTree::~eBspTree() { PlatformFree(); }

eBspTree& eBspTree::operator=(const eBspTree& source)
{
    if (this != &source) {
        // The hull data is not taken over: each tree deletes its own, and a shared pointer would
        // be deleted twice.
        m_nodes = source.m_nodes;
        m_planes = source.m_planes;
    }
    return *this;
}

cMemPool* eBspTree::GetDrawPool() { return &s_drawPool; }

bool eBspTree::Validate(const cArray<eBspNode>& nodes, int planeCount)
{
    const int nodeCount = nodes.GetSize();
    if (nodeCount > eBspNode::kMaxNodes || planeCount > kMaxPlanes) {
        cLogError_("eBspTree: %d nodes over %d planes exceed what a byte can index.", nodeCount, planeCount);
        return false;
    }
    for (int i = 0; i < nodeCount; ++i) {
        const eBspNode& node = nodes[i];
        const bool backOk = node.back == eBspNode::kBackLeaf || node.back < nodeCount;
        const bool frontOk = node.front == eBspNode::kFrontLeaf || node.front < nodeCount;
        if (node.plane >= planeCount || !backOk || !frontOk) {
            cLogError_("eBspTree: node %d (plane %d, back %d, front %d) is outside the %d nodes and %d planes.", i,
                       node.plane, node.back, node.front, nodeCount, planeCount);
            return false;
        }
    }
    // A depth-first walk from node 0 that meets a node still on its own path has found a
    // cycle. The path is at most nodeCount long, so fixed arrays hold it.
    enum : uint8_t { kUnseen, kOnPath, kDone };
    uint8_t state[eBspNode::kMaxNodes] = {};
    int path[eBspNode::kMaxNodes];
    uint8_t nextChild[eBspNode::kMaxNodes]; // per path entry: 0 back, 1 front, 2 done
    int depth = 0;
    if (nodeCount > 0) {
        path[depth] = 0;
        nextChild[depth++] = 0;
        state[0] = kOnPath;
    }
    while (depth > 0) {
        const int current = path[depth - 1];
        if (nextChild[depth - 1] == 2) {
            state[current] = kDone;
            --depth;
            continue;
        }
        const eBspNode& node = nodes[current];
        const uint8_t child = nextChild[depth - 1]++ == 0 ? node.back : node.front;
        // After the range check above, an index past the nodes can be nothing but a leaf mark.
        if (child >= nodeCount) {
            continue; // a leaf
        }
        // Node 0 with back 1, and node 1 with front 0, is refused here.
        if (state[child] == kOnPath) {
            cLogError_("eBspTree: node %d leads back to node %d: the walk would never end.", current, child);
            return false;
        }
        // A finished node reached again by another way is no cycle and is not walked twice, so the
        // work stays in step with the node count.
        if (state[child] == kUnseen) {
            state[child] = kOnPath;
            path[depth] = child;
            nextChild[depth++] = 0;
        }
    }
    return true;
}

bool eBspTree::SetNodes(const cArray<eBspNode>& nodes, const cArray<mPlane>& planes)
{
    // Checked before anything is copied, so a refused set leaves the current tree as it was.
    if (!Validate(nodes, planes.GetSize())) {
        return false;
    }
    m_nodes = nodes;
    m_planes = planes;
    return true;
}

bool eBspTree::ReadTree(cReadBlock& block, cArray<eBspNode>* outNodes, cArray<mPlane>* outPlanes)
{
    return outNodes->Read(block) && outPlanes->Read(block) && Validate(*outNodes, outPlanes->GetSize());
}

void eBspTree::WriteTree(cWriteBlock& block) const
{
    m_nodes.Write(block);
    m_planes.Write(block);
}

const cFields& eBspTree::Fields()
{
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cStoredForm<&eBspTree::WriteTree, &eBspTree::ReadTreeAside>(),
        ePlatformBlock<eBspTree, &eBspTree::PlatformRead>(),
    });
    return s_fields;
}

bool eBspTree::ReadTreeAside(cReadBlock& block)
{
    // The arrays go to side members and reach the tree in OnRead, so a failed read does not
    // disturb the nodes in use.
    return ReadTree(block, &m_readNodes, &m_readPlanes);
}

bool eBspTree::OnRead(unsigned int /*version*/)
{
    m_nodes = m_readNodes;
    m_planes = m_readPlanes;
    // Called on success as well, to empty the side arrays once they are copied.
    OnReadFailed();
    return true;
}

void eBspTree::OnReadFailed()
{
    m_readNodes.Clear();
    m_readPlanes.Clear();
}

bool eBspTree::ReadOld(cReadBlock& block)
{
    cArray<eBspNode> nodes;
    cArray<mPlane> planes;
    if (!ReadTree(block, &nodes, &planes)) {
        return false;
    }
    m_nodes = nodes;
    m_planes = planes;
    return true;
}

bool eBspTree::ReadOwned(cReadBlock& block, cMemPool* pool, cBase* owner, bool embedded, eBspTree** out)
{
    cBase* tree = nullptr;
    bool read = false;
    if (embedded) {
        read = block.ReadBase(pool, owner, tree, Type());
    } else {
        tree = New(pool, owner);
        read = tree != nullptr && static_cast<eBspTree*>(tree)->ReadOld(block);
    }
    if (!read) {
        // A tree whose read failed is dropped, so out receives null; delete also accepts the null
        // left when no tree was made.
        delete tree;
        tree = nullptr;
    }
    *out = static_cast<eBspTree*>(tree);
    return read;
}

void eBspTree::PlatformFree()
{
    delete m_pHullData;
    // Cleared so that the destructor can run this again after an explicit call, and so that
    // SetHullData allocates anew.
    m_pHullData = nullptr;
}

bool eBspTree::Contains(const mVec3& point) const
{
    if (m_nodes.GetSize() == 0) {
        return false;
    }
    int index = 0;
    for (;;) {
        const eBspNode& node = m_nodes[index];
        // A point exactly on the plane goes to the front. The loop has no bound of its own: it
        // ends because Validate refused cycles.
        if (m_planes[node.plane].Distance(point) >= 0.0f) {
            if (node.front == eBspNode::kFrontLeaf) {
                return true;
            }
            index = node.front;
        } else {
            if (node.back == eBspNode::kBackLeaf) {
                return false;
            }
            index = node.back;
        }
    }
}

// An empty tree makes Contains false, so without the size test every point would count as solid.
bool eBspTree::IsInSolid(const mVec3& point) const { return m_nodes.GetSize() > 0 && !Contains(point); }

mVolume::mContainment eBspTree::Contains(const eShape* shape, const mOCS& frame) const
{
    if (m_nodes.GetSize() == 0) {
        return mVolume::mContainment_Outside;
    }
    // Each node sends the shape to the side its projection lies on, or to both. A walk of
    // an acyclic tree holds at most one pending sibling per level.
    int pending[eBspNode::kMaxNodes + 1];
    int count = 0;
    pending[count++] = 0;
    bool reachedFront = false;
    bool reachedBack = false;
    const auto follow = [&](uint8_t child, uint8_t leaf, bool* reachedLeaf) {
        if (child == leaf) {
            *reachedLeaf = true;
        } else {
            pending[count++] = child;
        }
    };
    // Once both kinds of leaf are reached the answer can only be intersecting, so the rest is
    // skipped.
    while (count > 0 && !(reachedFront && reachedBack)) {
        const eBspNode& node = m_nodes[pending[--count]];
        const mPlane& plane = m_planes[node.plane];
        float lo = 0.0f;
        float hi = 0.0f;
        shape->GetProjectedMinMax(plane.GetNormal(), frame, &lo, &hi);
        // With the plane at 5, a span of 5 to 7 is front, 3 to 5 is back, and 4 to 6 goes down
        // both sides.
        const bool front = lo >= plane.GetOffset();
        const bool back = !front && hi <= plane.GetOffset();
        // Straddling: the front side first, so it is pushed last.
        if (!front) {
            follow(node.back, eBspNode::kBackLeaf, &reachedBack);
        }
        if (!back) {
            follow(node.front, eBspNode::kFrontLeaf, &reachedFront);
        }
    }
    // Inside means the back side here: no part of the shape came to a front leaf. The point
    // overload, by contrast, returns true at a front leaf.
    if (!reachedFront) {
        return mVolume::mContainment_Inside;
    }
    return reachedBack ? mVolume::mContainment_Intersecting : mVolume::mContainment_Outside;
}

mVolume::mContainment eBspTree::Contains(const mOCS& treeFrame, const eShape* shape, const mOCS& shapeFrame,
                                         mPlane* outSurface) const
{
    mOCS inTree;
    inTree.XformInv(shapeFrame, treeFrame);
    const mVolume::mContainment result = Contains(shape, inTree);
    if (outSurface == nullptr || result == mVolume::mContainment_Outside) {
        return result;
    }

    // Vertical probes through the shape's centre and the middles of its box's x and y
    // sides find the fluid's surface above or below it.
    constexpr float kProbeReach = 2048.0f;
    mBox box;
    shape->GetAABB(&box, mOCS::Identity());
    mVec3 size;
    box.GetSize(&size);
    const mVec3 offsets[] = { mVec3(0.0f), mVec3(size.x, 0.0f, 0.0f), mVec3(-size.x, 0.0f, 0.0f),
        mVec3(0.0f, size.y, 0.0f), mVec3(0.0f, -size.y, 0.0f) };
    mVec3 down;
    // World down is turned into tree space, so the probes stay vertical when the tree's frame is
    // tilted.
    down.XformVecInv(mVec3(0.0f, 0.0f, -1.0f), treeFrame);
    down.Scale(kProbeReach);
    for (const mVec3& offset : offsets) {
        mVec3 probe;
        probe.Xform(offset, inTree);
        mVec3 start;
        start.Sub(probe, down);
        mVec3 end;
        end.Add(probe, down);
        bool hit = false;
        float bestDistSq = FLT_MAX;
        mPlane plane;
        // Distances are measured from start, the upper end, so the highest surface found on the
        // probe wins. Both ends carry plane -1, as no plane cut them, and offer ignores such
        // points.
        Intersect(0, start, start, end, -1, -1, &hit, &bestDistSq, &plane);
        if (hit) {
            mVec3 normal;
            normal.XformVec(plane.GetNormal(), treeFrame);
            // The offset gains what the frame's origin adds along the normal: 3 in a tree raised
            // by 10 along that normal becomes 13.
            outSurface->Set(normal, plane.GetOffset() + normal.Dot(treeFrame.origin));
            return result;
        }
    }
    // No probe met a surface within its reach, so the shape is reported outside although the walk
    // found otherwise.
    return mVolume::mContainment_Outside;
}

void eBspTree::Intersect(int node, const mVec3& origin, const mVec3& a, const mVec3& b, int planeA, int planeB,
                         bool* outHit, float* ioBestDistSq, mPlane* outPlane) const
{
    // Keeps the candidate point when it is nearer origin than the best so far.
    const auto offer = [&](const mVec3& point, int plane) {
        if (plane < 0) {
            return;
        }
        mVec3 d;
        d.Sub(point, origin);
        const float distSq = d.Dot(d);
        if (distSq < *ioBestDistSq) {
            *ioBestDistSq = distSq;
            *outPlane = m_planes[plane];
            *outHit = true;
        }
    };
    const eBspNode& current = m_nodes[node];
    const mPlane& plane = m_planes[current.plane];
    const float sa = plane.Distance(a);
    const float sb = plane.Distance(b);
    if (sa >= 0.0f && sb >= 0.0f) {
        if (current.front != eBspNode::kFrontLeaf) {
            Intersect(current.front, origin, a, b, planeA, planeB, outHit, ioBestDistSq, outPlane);
        }
        return;
    }
    if (sa <= 0.0f && sb <= 0.0f) {
        if (current.back == eBspNode::kBackLeaf) {
            // The piece lies wholly in a back leaf; an end counts as a surface point if an earlier
            // plane cut it there.
            offer(a, planeA);
            offer(b, planeB);
        } else {
            Intersect(current.back, origin, a, b, planeA, planeB, outHit, ioBestDistSq, outPlane);
        }
        return;
    }
    mVec3 ab;
    ab.Sub(a, b);
    mVec3 c = ab;
    // The signs differ strictly here, so the divisor, which equals sa - sb, is not 0. With sa 3
    // and sb -1 the point lies 3/4 of the way from a to b.
    c.Scale(sa / plane.GetNormal().Dot(ab));
    c.Sub(a, c);
    const int here = current.plane;
    if (current.front != eBspNode::kFrontLeaf) {
        // The part on either side keeps its old end with that end's plane, and the cut end takes
        // this node's plane.
        if (sa > 0.0f) {
            Intersect(current.front, origin, a, c, planeA, here, outHit, ioBestDistSq, outPlane);
        } else {
            Intersect(current.front, origin, c, b, here, planeB, outHit, ioBestDistSq, outPlane);
        }
    }
    if (current.back == eBspNode::kBackLeaf) {
        offer(c, here);
    } else if (sa > 0.0f) {
        Intersect(current.back, origin, c, b, here, planeB, outHit, ioBestDistSq, outPlane);
    } else {
        Intersect(current.back, origin, a, c, planeA, here, outHit, ioBestDistSq, outPlane);
    }
}

void eBspTree::SetHullData(int vertexCount, const mVec3* vertices, int indexCount, const uint16_t* indices,
                           uint32_t colour)
{
    if (m_pHullData == nullptr) {
        m_pHullData = new (GetDrawPool(), __FILE__, __LINE__) eBspHullData;
        if (m_pHullData == nullptr) {
            cLogError_("eBspTree: no room for hull data in the draw pool.");
            return;
        }
    }
    eBspHullData& hull = *m_pHullData;
    hull.vertices.SetSize(vertexCount, mVec3::Zero());
    // Bounded by the array's own size rather than by vertexCount, so a SetSize that falls short is
    // not written past.
    for (int i = 0; i < hull.vertices.GetSize(); ++i) {
        hull.vertices[i] = vertices[i];
    }
    hull.indices.SetSize(indexCount, 0);
    for (int i = 0; i < hull.indices.GetSize(); ++i) {
        hull.indices[i] = indices[i];
    }
    hull.colour = colour;
}

void eBspTree::GetHullData(int* outTriangles, const mVec3** outVertices, const uint16_t** outIndices,
                           uint32_t* outColour) const
{
    // Taking the address of the first index needs a non-empty array. A hull without indices still
    // passes on its colour. The pointers given out below lead into the tree's own arrays, so they
    // hold until the next SetHullData or PlatformFree.
    if (m_pHullData == nullptr || m_pHullData->indices.GetSize() == 0) {
        *outTriangles = 0;
        *outVertices = nullptr;
        *outIndices = nullptr;
        *outColour = m_pHullData != nullptr ? m_pHullData->colour : 0xFFFFFFFFu;
        return;
    }
    *outTriangles = m_pHullData->indices.GetSize() / 3;
    *outVertices = m_pHullData->vertices.GetSize() > 0 ? &m_pHullData->vertices[0] : nullptr;
    *outIndices = &m_pHullData->indices[0];
    *outColour = m_pHullData->colour;
}
