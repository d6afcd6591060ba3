/*
 * Holds rooms in a flat binary tree of boxes, where an inner node names the first of two adjacent
 * children and a leaf names a run in the room list. Set and ReadHeldBy both pass through Validate
 * before they replace anything, so Walk can follow the links without testing them. Contains walks
 * the tree to find a point's room, while the flag-clearing methods skip the nodes and go straight
 * over the room list.
 */
#include "eRuntime/world/eRoomAABBTree.h"

#include "eRuntime/world/eRoom.h"
#include "eRuntime/system/eReadHandles.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mBox.h"

namespace {

// Bounds count as inside.
bool BoxHolds(const eRoomTreeNode& node, const mVec3& point)
{
    return point.x >= node.boxMin.x && point.x <= node.boxMax.x && point.y >= node.boxMin.y &&
           point.y <= node.boxMax.y && point.z >= node.boxMin.z && point.z <= node.boxMax.z;
}

// Runs visit(room) on every room of the tree's room list.
template <class Visit>
void ForEachRoom(const eRoomAABBTree& tree, Visit&& visit)
{
    for (int i = 0; i < tree.GetNumRooms(); ++i) {
        // Handles that currently resolve to no room are skipped.
        if (const eRoom* const room = tree.GetRoom(i).Get()) {
            visit(*room);
        }
    }
}

} // namespace

void eRoomTreeNode::GetBox(mBox* out) const { out->Set(boxMin, boxMax); }

void eRoomTreeNode::Write(cWriteBlock& block) const
{
    block.Write(first);
    block.Write(countOrChild);
    boxMin.Write(block);
    boxMax.Write(block);
}

// Must take the fields in the order Write puts them.
void eRoomTreeNode::Read(cReadBlock& block)
{
    block.Read(first);
    block.Read(countOrChild);
    boxMin.Read(block);
    boxMax.Read(block);
}

bool eRoomAABBTree::Validate(const cArray<eRoomTreeNode>& nodes, int roomCount)
{
    const int nodeCount = nodes.GetSize();
    for (int i = 0; i < nodeCount; ++i) {
        const eRoomTreeNode& node = nodes[i];
        // A leaf's run may end exactly at the list's end: first 3 with 2 rooms needs 5 rooms. An
        // inner node needs its second child in range as well, so with 5 nodes the last valid first
        // child is 3.
        if (node.IsLeaf() ? node.first + node.RoomCount() > roomCount : node.FirstChild() + 1 >= nodeCount) {
            cLogError_("eRoomAABBTree: node %d (%d, 0x%04X) is outside the %d nodes and %d rooms.", i, node.first,
                       node.countOrChild, nodeCount, roomCount);
            return false;
        }
    }
    // The walk itself, testing nothing: a tree reaches each node at most once, so more pops
    // than nodes means a cycle or a shared subtree, and its pending nodes must fit the stack.
    int pending[kWalkStackSize];
    int count = 0;
    int pops = 0;
    // An empty tree has no root to push and is valid.
    if (nodeCount > 0) {
        pending[count++] = 0;
    }
    while (count > 0) {
        const eRoomTreeNode& node = nodes[pending[--count]];
        // This limit also guarantees that the loop ends when the links form a cycle.
        if (++pops > nodeCount) {
            cLogError_("eRoomAABBTree: a node is reached twice: the tree's links form a cycle or share a subtree.");
            return false;
        }
        if (node.IsLeaf()) {
            continue;
        }
        // Checked before the push, so pending is never overrun. Each inner node takes one entry
        // off and puts two on, a net growth of one.
        if (count + 2 > kWalkStackSize) {
            cLogError_("eRoomAABBTree: the tree is deeper than a walk's %d pending nodes.", kWalkStackSize);
            return false;
        }
        pending[count++] = node.FirstChild();
        pending[count++] = node.FirstChild() + 1;
    }
    return true;
}

bool eRoomAABBTree::Set(const cArray<eRoomTreeNode>& nodes, const cArray<cHandleT<eRoom>>& rooms)
{
    // On failure the old nodes and rooms both stay, so the tree never mixes one set of nodes with
    // another set of rooms.
    if (!Validate(nodes, rooms.GetSize())) {
        return false;
    }
    m_nodes = nodes;
    m_rooms = rooms;
    return true;
}

void eRoomAABBTree::Clear()
{
    m_nodes.Clear();
    m_rooms.Clear();
}

void eRoomAABBTree::VisitReferences(unsigned int mask, cBase* referrer,
    void (*visit)(cBase* referrer, cBase* object, void* context), void* context, unsigned int flags) const
{
    // Only the room list holds references; nodes link by index and need no visit.
    for (int i = 0; i < m_rooms.GetSize(); ++i) {
        cObject::VisitReferenced(m_rooms[i].Get(), mask, referrer, visit, context, flags);
    }
}

void eRoomAABBTree::Write(cWriteBlock& block) const
{
    m_nodes.Write(block);
    m_rooms.Write(block);
}

bool eRoomAABBTree::ReadHeldBy(cReadBlock& block, const void* holder)
{
    cArray<eRoomTreeNode> nodes;
    if (!nodes.Read(block)) {
        return false;
    }
    cArray<cHandleT<eRoom>> rooms;
    // The room count is known only once the handles are read, so validation of the nodes has to
    // wait until here.
    if (!eReadHandles(block, holder, "eRoomAABBTree", &rooms) || !Validate(nodes, rooms.GetSize())) {
        return false;
    }
    m_nodes = nodes;
    m_rooms = rooms;
    return true;
}

cHandleT<eRoom> eRoomAABBTree::Contains(const mVec3& point) const
{
    cHandleT<eRoom> found;
    Walk([&](const eRoomTreeNode& node) { return BoxHolds(node, point) ? 1u : 0u; },
         [&](const cHandleT<eRoom>& handle, unsigned int) {
             if (const eRoom* const room = handle.Get()) {
                 // The room may answer with one of its own children, so the result need not be in
                 // this tree's list. Leaf boxes can hold the point while their rooms do not; the
                 // walk goes on until a room accepts it, and returning true stops it.
                 found = room->Contains(point);
             }
             return found.Get() != nullptr;
         });
    return found;
}

void eRoomAABBTree::ClearVisibleFlags() const
{
    // SetVisible is callable on a const room, which lets the const cull reset the flags.
    ForEachRoom(*this, [](const eRoom& room) { room.SetVisible(false); });
}

void eRoomAABBTree::ClearVisibleThisFrameFlags() const
{
    ForEachRoom(*this, [](const eRoom& room) { room.SetVisibleThisFrame(false); });
}
