/*
 * Checks a room set, which finds the room holding a point by walking a tree of boxes whose leaves
 * name runs of rooms, and which also lists portals. The tests spell out the stored block by hand,
 * so that unsound trees and other versions can be fed to Read as easily as good ones. Rooms and
 * portals are written as handles and must be alive when the set is read. Version 1 has no portal
 * list, so Read rebuilds it from the rooms the set names.
 */
#include "eRuntime/world/eRoomSet.h"

#include "eRuntime/world/ePortal.h"
#include "eRuntime/world/eRoom.h"
#include "world/RoomTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The box is fixed to y 0 to 10 and z 0 to 4, the extents NewRoom uses, so cases differ along x
// alone. The count must leave the inner bit clear, or the node would be taken for an inner one.
eRoomTreeNode Leaf(int first, int count, float minX, float maxX)
{
    eRoomTreeNode node;
    node.first = uint16_t(first);
    node.countOrChild = uint16_t(count);
    node.boxMin = mVec3(minX, 0, 0);
    node.boxMax = mVec3(maxX, 10, 4);
    return node;
}

// Starts as an empty leaf for the sake of its box, then replaces the count with the first child's
// index and the bit that marks an inner node. The second child is the node right after the first.
eRoomTreeNode Inner(int firstChild, float minX, float maxX)
{
    eRoomTreeNode node = Leaf(0, 0, minX, maxX);
    node.countOrChild = uint16_t(eRoomTreeNode::kInnerBit | firstChild);
    return node;
}

// A room-set block spelled out: the tree's nodes and rooms, and from version 2 the portals.
struct StoredSet {
    unsigned int version = eRoomSet::kVersion;
    std::vector<eRoomTreeNode> nodes;
    std::vector<const eRoom*> rooms;
    std::vector<const ePortal*> portals;

    void Write(cFile& file) const
    {
        cWriteBlock block(file, version);
        // A temporary set supplies the base class part that Read expects ahead of the tree.
        eRoomSet(nullptr).cObject::Write(file);
        block.Write(int(nodes.size()));
        for (const eRoomTreeNode& node : nodes) {
            node.Write(block);
        }
        block.Write(int(rooms.size()));
        for (const eRoom* room : rooms) {
            cHandleT<eRoom>(room).Write(block);
        }
        // Version 3 also gets the list, so a block of that version is refused for its number and
        // not for a missing part.
        if (version >= 2) {
            block.Write(int(portals.size()));
            for (const ePortal* portal : portals) {
                cHandleT<ePortal>(portal).Write(block);
            }
        }
    }
};

// A chain whose every level holds a leaf and the next level: node 2k is inner with the
// leaf 2k + 1 and the node 2k + 2; a walk keeps one more pending node per level.
std::vector<eRoomTreeNode> Chain(int levels)
{
    // Two levels give five nodes: inner 0 with children 1 and 2, inner 2 with children 3 and 4,
    // and leaves 1, 3 and 4. In general there are levels + 1 leaves, and they all name room 0, so
    // one room is enough.
    std::vector<eRoomTreeNode> nodes;
    for (int k = 0; k < levels; ++k) {
        nodes.push_back(Inner(2 * k + 1, 0, 20));
        nodes.push_back(Leaf(0, 1, 0, 20));
    }
    nodes.push_back(Leaf(0, 1, 0, 20));
    return nodes;
}

class eRoomSetTest : public RoomFixture {
protected:
    // A room over minX..maxX (y 0..10, z 0..4) whose tree is its box.
    std::unique_ptr<eRoom> NewRoom(float minX, float maxX)
    {
        std::unique_ptr<eRoom> room = NewNamed<eRoom>();
        // The tree and the box set below cover the same space, so a point inside one is inside the
        // other.
        eBspTree* const tree = eBspTree::New(&m_pool, room.get());
        MakeBoxTree(*tree, mVec3(minX, 0, 0), mVec3(maxX, 10, 4));
        room->SetBspTree(tree);
        room->SetBox(mBox(mVec3(minX, 0, 0), mVec3(maxX, 10, 4)));
        return room;
    }

    // Reads a hand-written block in place of one from eRoomSet::Write, which is how the tests give
    // a set its contents.
    bool ReadSet(eRoomSet& set, const StoredSet& stored)
    {
        return WriteThenRead([&](cFile& file) { stored.Write(file); },
                             [&](cFile& file) { return set.Read(file, &m_pool); });
    }
};

TEST_F(eRoomSetTest, APointOnASharedFaceGoesToTheFirstRoomInWalkOrder)
{
    const std::unique_ptr<eRoom> left = NewRoom(0, 10);
    const std::unique_ptr<eRoom> right = NewRoom(10, 20);
    StoredSet stored;
    // Node 1 names room 0 (left) and node 2 names room 1 (right). Their boxes share the face x =
    // 10, so a point there lies in both rooms and the walk order decides.
    stored.nodes = {Inner(1, 0, 20), Leaf(0, 1, 0, 10), Leaf(1, 1, 10, 20)};
    stored.rooms = {left.get(), right.get()};
    const std::unique_ptr<eRoomSet> set = NewNamed<eRoomSet>();
    ASSERT_TRUE(ReadSet(*set, stored));
    // The second child is taken first.
    EXPECT_EQ(set->Contains(mVec3(10, 5, 2)).Get(), right.get());
    EXPECT_EQ(set->Contains(mVec3(5, 5, 2)).Get(), left.get());
    EXPECT_EQ(set->Contains(mVec3(15, 5, 2)).Get(), right.get());
    EXPECT_EQ(set->Contains(mVec3(25, 5, 2)).Get(), nullptr);
    // The node test gives a nonzero value for every box, so nothing is pruned, and the room
    // callback returns false so that the walk goes on to the next room.
    std::vector<const eRoom*> order;
    set->GetRoomTree().Walk([](const eRoomTreeNode&) { return 1u; },
                            [&](const cHandleT<eRoom>& room, unsigned int) {
                                order.push_back(room.Get());
                                return false;
                            });
    EXPECT_EQ(order, (std::vector<const eRoom*> {right.get(), left.get()}));

    // With no nodes there is no root to visit, and the answer is an empty handle.
    const eRoomSet empty(nullptr);
    EXPECT_EQ(empty.Contains(mVec3(5, 5, 2)).Get(), nullptr);
}

TEST_F(eRoomSetTest, ASetReadsBackItsTreeAndPortals)
{
    const std::unique_ptr<eRoom> room = NewRoom(0, 10);
    const std::unique_ptr<ePortal> portal = NewNamed<ePortal>();
    StoredSet stored;
    stored.nodes = {Leaf(0, 1, 0, 10)};
    stored.rooms = {room.get()};
    stored.portals = {portal.get()};
    // The source gets its tree by reading too; what is under test is the write and read that
    // follow.
    const std::unique_ptr<eRoomSet> source = NewNamed<eRoomSet>();
    ASSERT_TRUE(ReadSet(*source, stored));
    const std::unique_ptr<eRoomSet> copy = NewNamed<eRoomSet>();
    ASSERT_TRUE(WriteThenRead([&](cFile& file) { source->Write(file); },
                              [&](cFile& file) { return copy->Read(file, &m_pool); }));
    ASSERT_EQ(copy->GetRoomTree().GetNumNodes(), 1);
    EXPECT_EQ(copy->GetRoomTree().GetNode(0).boxMax, mVec3(10, 10, 4));
    ASSERT_EQ(copy->GetRoomTree().GetNumRooms(), 1);
    EXPECT_EQ(copy->GetRoomTree().GetRoom(0).Get(), room.get());
    ASSERT_EQ(copy->GetNumPortals(), 1);
    EXPECT_EQ(copy->GetPortal(0).Get(), portal.get());
}

// The rooms are taken in stored order: the first gives the shared portal, the second gives its own
// and then the shared one again, which is dropped. The list is therefore shared, own, and the
// reverse flag does not make the repeat a different portal.
TEST_F(eRoomSetTest, AVersionOneSetListsEachPortalOfItsRoomsOnce)
{
    const std::unique_ptr<ePortal> shared = NewNamed<ePortal>();
    const std::unique_ptr<ePortal> own = NewNamed<ePortal>();
    const std::unique_ptr<eRoom> first = NewRoom(0, 10);
    const std::unique_ptr<eRoom> second = NewRoom(10, 20);
    first->AddPortal(shared.get(), 0);
    second->AddPortal(own.get(), 0);
    second->AddPortal(shared.get(), eRoom::kPortalReverse);
    StoredSet stored;
    stored.version = 1;
    stored.nodes = {Leaf(0, 2, 0, 20)};
    stored.rooms = {first.get(), second.get()};
    const std::unique_ptr<eRoomSet> set = NewNamed<eRoomSet>();
    ASSERT_TRUE(ReadSet(*set, stored));
    ASSERT_EQ(set->GetNumPortals(), 2);
    EXPECT_EQ(set->GetPortal(0).Get(), shared.get());
    EXPECT_EQ(set->GetPortal(1).Get(), own.get());
}

TEST_F(eRoomSetTest, AVersionOneSetNamingMorePortalsThanTheListHoldsIsRefused)
{
    std::vector<std::unique_ptr<ePortal>> portals;
    const std::unique_ptr<eRoom> room = NewRoom(0, 10);
    // The bound is inclusive, so the room gets one portal more than the limit.
    for (int i = 0; i <= eRoomSet::kMaxRebuiltPortals; ++i) {
        portals.push_back(NewNamed<ePortal>());
        room->AddPortal(portals.back().get(), 0);
    }
    StoredSet stored;
    stored.version = 1;
    stored.nodes = {Leaf(0, 1, 0, 10)};
    stored.rooms = {room.get()};
    const std::unique_ptr<eRoomSet> set = NewNamed<eRoomSet>();
    LogCapture log;
    EXPECT_FALSE(ReadSet(*set, stored));
    EXPECT_TRUE(log.Contains("more than 1024 portals"));
    // The tree in this block is sound, but it must not be kept when the portal list fails: the set
    // stays as empty as it was before the read.
    EXPECT_EQ(set->GetNumPortals(), 0);
    EXPECT_TRUE(set->GetRoomTree().IsEmpty());
}

// Trees no walk could finish, or that index past their arrays, and blocks of another
// version: refused, logged, and the set keeps the tree it held.
TEST_F(eRoomSetTest, UnsoundTreesAreRefusedAndTheSetKeepsItsOwn)
{
    const std::unique_ptr<eRoom> room = NewRoom(0, 10);
    struct Case {
        std::string what;
        StoredSet stored;
    };
    std::vector<Case> cases;
    StoredSet cycle;
    // Node 0 names itself as first child, so a walk would not end.
    cycle.nodes = {Inner(0, 0, 20), Leaf(0, 1, 0, 10)};
    cases.push_back({"a node that is its own child", cycle});
    StoredSet shared;
    // Node 0 leads to 1 and 2, and node 1 leads to 2 and 3, so node 2 has two parents. There is no
    // loop, but a tree must reach each node once.
    shared.nodes = {Inner(1, 0, 20), Inner(2, 0, 20), Leaf(0, 1, 0, 10), Leaf(0, 1, 0, 10)};
    cases.push_back({"a subtree reached twice", shared});
    StoredSet pastNodes;
    // The first child, 1, exists; the second would be node 2 of a two-node array.
    pastNodes.nodes = {Inner(1, 0, 20), Leaf(0, 1, 0, 10)};
    cases.push_back({"a second child past the nodes", pastNodes});
    StoredSet pastRooms;
    // The leaf claims two rooms, and the loop below supplies one.
    pastRooms.nodes = {Leaf(0, 2, 0, 10)};
    cases.push_back({"a leaf past the rooms", pastRooms});
    StoredSet deep;
    // The walk takes the second child first, so at each level of the chain the leaf stays pending
    // while it goes deeper. This many levels would leave more nodes waiting than the stack can
    // hold.
    deep.nodes = Chain(eRoomAABBTree::kWalkStackSize);
    cases.push_back({"a tree deeper than the walk's stack", deep});
    StoredSet newer;
    newer.version = 3;
    // The tree itself is sound, so the version is the reason for refusal.
    newer.nodes = {Leaf(0, 1, 0, 10)};
    cases.push_back({"version 3", newer});
    for (Case& c : cases) {
        c.stored.rooms = {room.get()};
        StoredSet sound;
        sound.nodes = {Leaf(0, 1, 0, 10)};
        sound.rooms = {room.get()};
        const std::unique_ptr<eRoomSet> set = NewNamed<eRoomSet>();
        // The set first holds a good tree, so that the checks after the refused read can tell
        // whether it was kept.
        ASSERT_TRUE(ReadSet(*set, sound));
        // Started after the good read, so the messages counted are those of the refused one.
        LogCapture log;
        EXPECT_FALSE(ReadSet(*set, c.stored)) << c.what;
        EXPECT_FALSE(log.Messages().empty()) << c.what;
        ASSERT_EQ(set->GetRoomTree().GetNumNodes(), 1) << c.what;
        EXPECT_EQ(set->Contains(mVec3(5, 5, 2)).Get(), room.get()) << c.what;
    }
}

TEST_F(eRoomSetTest, TheDeepestTreeTheWalkHoldsIsReadAndWalked)
{
    const std::unique_ptr<eRoom> room = NewRoom(0, 10);
    StoredSet stored;
    // Two levels fewer than the refused chain. Depth has to be limited by what the walk can hold,
    // without turning away trees that fit.
    stored.nodes = Chain(eRoomAABBTree::kWalkStackSize - 2);
    stored.rooms = {room.get()};
    const std::unique_ptr<eRoomSet> set = NewNamed<eRoomSet>();
    ASSERT_TRUE(ReadSet(*set, stored));
    int leaves = 0;
    set->GetRoomTree().Walk([](const eRoomTreeNode&) { return 1u; },
                            [&](const cHandleT<eRoom>&, unsigned int) { return ++leaves < 0; });
    // A chain has one leaf more than it has levels: kWalkStackSize - 2 + 1.
    EXPECT_EQ(leaves, eRoomAABBTree::kWalkStackSize - 1);
    EXPECT_EQ(set->Contains(mVec3(5, 5, 2)).Get(), room.get());
}

} // namespace
