#pragma once

// eColliderTree: what a world query reads of a mesh collider's tree of boxes: the nodes
// (a 16-bit code and a box index each: a code above 0x1FFF names up to three consecutive
// children at code & 0x1FFF, one per set bit 15, 14, 13; else the node's first leaf),
// the leaves (a count byte whose bit 7 ends a node's run, a surface byte, a box index)
// and the boxes, in the shape's local space. The query reads a mesh shape's tree through
// it; the tree comes from a file, so the walk checks every index itself.

#include <cstdint>

class mBox;

class eColliderTree {
public:
    static constexpr uint16_t kTerminalLimit = 0x1FFF; // codes at or below it are terminal
    static constexpr uint16_t kIndexMask = 0x1FFF;
    static constexpr uint8_t kLastLeafBit = 0x80;

    virtual int GetNumNodes() const = 0;
    virtual uint16_t GetNodeCode(int node) const = 0;
    virtual uint16_t GetNodeBoxIndex(int node) const = 0;
    virtual int GetNumLeaves() const = 0;
    virtual uint8_t GetLeafCountByte(int leaf) const = 0;
    virtual uint8_t GetLeafSurface(int leaf) const = 0;
    virtual uint16_t GetLeafBoxIndex(int leaf) const = 0;
    virtual int GetNumBoxes() const = 0;
    virtual const mBox& GetBox(int box) const = 0;

protected:
    ~eColliderTree() = default;
};
