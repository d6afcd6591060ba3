#pragma once

// The rooms the writing tools and the world tests and benchmarks build by hand: a room that
// is its box (its BSP tree holds every point), and the balanced tree a room set keeps over
// its rooms. Free functions over the caller's objects; any thread.

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"

class cMemPool;
class eRoom;
class eRoomAABBTree;
class mBox;

inline constexpr int kRoomTreeLeafRooms = 4; // rooms per leaf of a built tree

// Gives room box as its box (world space) and an open BSP tree made in pool.
void BuildBoxRoom(eRoom& room, const mBox& box, cMemPool* pool);
// Sets tree over rooms, kept in their order, halved until a node holds at most
// kRoomTreeLeafRooms; each node's box is its rooms'. Every room must resolve. False, as Set
// answers, for a tree the rooms cannot make.
bool BuildRoomTree(eRoomAABBTree& tree, const cArray<cHandleT<eRoom>>& rooms);
