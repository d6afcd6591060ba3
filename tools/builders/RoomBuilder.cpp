/*
 * Makes a room whose BSP tree is a single open node, and a box tree over a list of rooms. The tree
 * is split by position in the list, not by place in the world, so each leaf is a run of
 * neighbouring entries and the rooms need no reordering.
 */
#include "builders/RoomBuilder.h"

#include "eRuntime/collision/shape/eBspTree.h"
#include "eRuntime/world/eRoom.h"
#include "eRuntime/world/eRoomAABBTree.h"

#include "mAlgebra/mBox.h"
#include "mAlgebra/mPlane.h"

namespace {

// Node index covers rooms first .. first + count - 1; its children go to the end of nodes.
void BuildNode(cArray<eRoomTreeNode>& nodes, int index, const cArray<cHandleT<eRoom>>& rooms, int first, int count)
{
    // Needs count to be at least 1, which BuildRoomTree checks for the root and halving more than
    // kRoomTreeLeafRooms rooms keeps for the rest.
    mBox box = rooms[first]->GetBox();
    for (int i = first + 1; i < first + count; ++i) {
        box.Extend(rooms[i]->GetBox());
    }
    eRoomTreeNode node;
    node.boxMin = box.min;
    node.boxMax = box.max;
    if (count <= kRoomTreeLeafRooms) {
        node.first = static_cast<uint16_t>(first);
        node.countOrChild = static_cast<uint16_t>(count);
        nodes[index] = node;
        return;
    }
    const int child = nodes.GetSize();
    // The two children lie side by side, so one index serves both. Ten rooms split into 5 and 5,
    // then each into 2 and 3: seven nodes, the root's children at 1 and 2.
    node.countOrChild = static_cast<uint16_t>(eRoomTreeNode::kInnerBit | child);
    // Stored before the array grows, and by index, because growing may move the nodes.
    nodes[index] = node;
    nodes.SetSize(child + 2, eRoomTreeNode {});
    const int half = count / 2;
    BuildNode(nodes, child, rooms, first, half);
    BuildNode(nodes, child + 1, rooms, first + half, count - half);
}

} // namespace

void BuildBoxRoom(eRoom& room, const mBox& box, cMemPool* pool)
{
    room.SetBox(box);
    eBspTree* const tree = new (pool, __FILE__, __LINE__) eBspTree(&room);
    cArray<eBspNode> nodes;
    nodes.SetSize(1, eBspNode {});
    cArray<mPlane> planes;
    planes.SetSize(1, mPlane(0.0f, 0.0f, 0.0f, -1.0f)); // every point in front: open
    tree->SetNodes(nodes, planes);
    room.SetBspTree(tree);
}

bool BuildRoomTree(eRoomAABBTree& tree, const cArray<cHandleT<eRoom>>& rooms)
{
    cArray<eRoomTreeNode> nodes;
    nodes.SetSize(1, eRoomTreeNode {});
    if (rooms.GetSize() > 0) {
        BuildNode(nodes, 0, rooms, 0, rooms.GetSize());
    }
    return tree.Set(nodes, rooms);
}
