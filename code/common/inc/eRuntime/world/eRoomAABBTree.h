#pragma once

// eRoomAABBTree: the bounding-volume tree over the rooms of a room set, or over the child
// rooms of a parent room. Node 0 is the root; a leaf names a run of consecutive rooms of
// the room list. Every search over the rooms (the point search, the cull, the volume
// query) is one node walk (Walk) with its own node test. The tree does not own its rooms.
// Loaded on the loader thread, walked on the main thread.
//
// Small helper type that shares this header:
// - eRoomTreeNode: one node (first room, count or child, box).

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mVec3.h"

#include <cassert>
#include <cstdint>

class cBase;
class cReadBlock;
class cWriteBlock;
class eCamera;
class eCameraBins;
class eMaterial;
class eRoom;
class eRoomSet;
class eVolumeQuery;
class eWorld;
class mBox;
class mFrustum;

struct eRoomTreeNode {
    static constexpr uint16_t kInnerBit = 0x8000; // countOrChild names the first child
    static constexpr uint16_t kChildMask = 0x7FFF;
    static constexpr unsigned int kStoredSize = 28; // two 16-bit words, six floats

    uint16_t first = 0; // leaf: the first room's index in the room list
    uint16_t countOrChild = 0; // leaf: room count; inner (kInnerBit): first child's index
    mVec3 boxMin {0.0f, 0.0f, 0.0f};
    mVec3 boxMax {0.0f, 0.0f, 0.0f};

    bool IsLeaf() const { return (countOrChild & kInnerBit) == 0; }
    // Inner nodes: the two children are FirstChild() and FirstChild() + 1.
    int FirstChild() const { return countOrChild & kChildMask; }
    int RoomCount() const { return countOrChild; }
    void GetBox(mBox* out) const;

    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

class eRoomAABBTree {
public:
    static constexpr int kWalkStackSize = 50; // pending nodes of a walk

    eRoomAABBTree() = default;
    eRoomAABBTree(const eRoomAABBTree& other) = default;
    eRoomAABBTree& operator=(const eRoomAABBTree& other) = default;

    // The tree's part of a block: node count, nodes, room count, room handles.
    void Write(cWriteBlock& block) const;
    // Mirrors Write. A tree a walk could not finish (a count the block cannot hold, a
    // child or room run outside its array, a node reached twice, a tree deeper than the
    // walk's stack) is refused: false, logged, and the tree keeps what it held.
    bool Read(cReadBlock& block) { return ReadHeldBy(block, this); }
    // Read with the room handles read as holder would read them (into its pool), for a
    // tree read aside before its holder takes it.
    bool ReadHeldBy(cReadBlock& block, const void* holder);

    bool IsEmpty() const { return m_nodes.GetSize() == 0; }
    int GetNumNodes() const { return m_nodes.GetSize(); }
    const eRoomTreeNode& GetNode(int index) const { return m_nodes[index]; }
    int GetNumRooms() const { return m_rooms.GetSize(); }
    const cHandleT<eRoom>& GetRoom(int index) const { return m_rooms[index]; }
    // Replaces both arrays; false (logged), changing nothing, for a tree Validate refuses.
    bool Set(const cArray<eRoomTreeNode>& nodes, const cArray<cHandleT<eRoom>>& rooms);
    void Clear();
    // Each room of the room list, in order, referrer as the referrer.
    void VisitReferences(unsigned int mask, cBase* referrer,
                         void (*visit)(cBase* referrer, cBase* object, void* context), void* context,
                         unsigned int flags) const;

    // The first room, in walk order, whose eRoom::Contains resolves for point: that
    // answer, which may name a child room; the empty handle when none does.
    cHandleT<eRoom> Contains(const mVec3& point) const;
    void ClearVisibleFlags() const;
    void ClearVisibleThisFrameFlags() const;

    // The node walk every search shares. Pending nodes start with node 0; a popped node
    // gets r = testNode(node); r == 0 drops it with everything below; an inner node that
    // passes pushes its first and then its second child (so the second is taken next); a
    // leaf that passes hands each of its rooms in order to visitRoom(handle, r), and a
    // visitRoom that returns true ends the walk. Returns true when a visit ended it. The
    // tree is validated when set, so the walk ends and its stack never overflows.
    template <class TestNode, class VisitRoom>
    bool Walk(TestNode&& testNode, VisitRoom&& visitRoom) const;

    // Whether nodes over roomCount rooms can be walked: every inner node's children below
    // the node count, every leaf's rooms inside the room list, no node reached twice from
    // the root (no cycles, no shared subtrees) and no walk needing more than
    // kWalkStackSize pending nodes. An empty tree is valid.
    static bool Validate(const cArray<eRoomTreeNode>& nodes, int roomCount);

    // eRoom::AddToWorld / RemoveFromWorld on every room of the room list, in order
    // (eRoomPlacement.cpp).
    void AddToWorld(eWorld* world, const eRoomSet* roomSet) const;
    void RemoveFromWorld(eWorld* world) const;
    // Clears the rooms' visible marks, then culls each room whose box the frustum does not
    // reject, walking down the boxes that it does not (eRoomCull.cpp).
    void Cull(uint32_t cullId, const eCamera& camera, const mFrustum& frustum, eCameraBins* bins, int overrideCount,
              const cHandleT<eMaterial>* overrideMaterials, float opacity) const;
    // The volume step in each room whose node boxes (not empty) the query's sphere reaches
    // (eRoomQuery.cpp).
    void QueryVolumes(uint32_t stamp, eVolumeQuery* query, const cBase* owner) const;

private:
    cArray<eRoomTreeNode> m_nodes;
    cArray<cHandleT<eRoom>> m_rooms;
};

template <class TestNode, class VisitRoom>
bool eRoomAABBTree::Walk(TestNode&& testNode, VisitRoom&& visitRoom) const
{
    if (IsEmpty()) {
        return false;
    }
    int pending[kWalkStackSize];
    int count = 0;
    pending[count++] = 0;
    while (count > 0) {
        const eRoomTreeNode& node = m_nodes[pending[--count]];
        const unsigned int result = testNode(node);
        if (result == 0) {
            continue;
        }
        if (!node.IsLeaf()) {
            assert(count + 2 <= kWalkStackSize && "eRoomAABBTree: validated trees fit the walk's stack");
            pending[count++] = node.FirstChild();
            pending[count++] = node.FirstChild() + 1;
            continue;
        }
        for (int i = 0; i < node.RoomCount(); ++i) {
            if (visitRoom(m_rooms[node.first + i], result)) {
                return true;
            }
        }
    }
    return false;
}
