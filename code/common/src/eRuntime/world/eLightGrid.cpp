/*
 * Finds the colour of the light sample nearest to a world position inside a room. Lookup moves the
 * position into the room's axes, and Locate searches a tree whose inner nodes split space along an
 * axis and whose leaves name runs of samples. Locate follows indices without checking them, so
 * ReadTree accepts a tree only after IsSoundTree has passed it.
 */
#include "eRuntime/world/eLightGrid.h"

#include "cFoundation/io/cFile.h"
#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "mAlgebra/mBox.h"
#include "mAlgebra/mOCS.h"

#include <utility>
#include <vector>

template class cReflected<eLightGrid, cBase>;

eLightGridNode eLightGridNode::MakeSplit(unsigned int axis, unsigned int firstChild, int16_t split)
{
    // The axis takes bits 0 and 1, the first child the bits from 2 up, and the split the upper 16.
    // Axis 1, child 5 and split 3 give 0x30015. Just one child index is needed, because the second
    // child is the next node.
    return {.word = (axis & 3u) | ((firstChild & kMaxFirstChild) << 2) | (uint32_t(uint16_t(split)) << 16)};
}

eLightGridNode eLightGridNode::MakeLeaf(unsigned int numSamples, unsigned int firstSample)
{
    // In a leaf, the sample count starts at bit 2 and the first sample at bit 8. Values wider than
    // their masks are cut without notice.
    return {.word = kLeaf | ((numSamples & kMaxLeafSamples) << 2) | ((firstSample & kMaxFirstSample) << 8)};
}

void eLightGridNode::Write(cWriteBlock& block) const
{
    // Both kinds of node write three values, so Read can fetch all three before it knows which
    // kind it has.
    block.Write(GetKind());
    if (IsLeaf()) {
        block.Write(GetNumSamples());
        block.Write(GetFirstSample());
    } else {
        block.Write(GetFirstChild());
        block.Write(int(GetSplitCoordinate()));
    }
}

void eLightGridNode::Read(cReadBlock& block)
{
    unsigned int kind = 0;
    unsigned int first = 0;
    unsigned int second = 0;
    block.Read(kind);
    block.Read(first);
    block.Read(second);
    *this = (kind & 3u) == kLeaf ? MakeLeaf(first, second) : MakeSplit(kind, first, int16_t(uint16_t(second)));
}

mVec3 eLightGridSample::GetPos() const
{
    return mVec3(float(pos[0]) / kLightGridStepsPerUnit, float(pos[1]) / kLightGridStepsPerUnit,
                 float(pos[2]) / kLightGridStepsPerUnit);
}

eColor eLightGridSample::GetColor() const
{
    // Red sits in the low five bits, green in the middle six and blue in the top five. The shifts
    // leave the low bits zero, so full red comes out as 248, not 255.
    return eColor(255, uint8_t((colour & 31u) << 3), uint8_t(((colour >> 5) & 63u) << 2), uint8_t((colour >> 11) << 3));
}

void eLightGridSample::Write(cWriteBlock& block) const
{
    block.Write(3, pos);
    block.Write(static_cast<unsigned short>(colour & 31u));
    block.Write(static_cast<unsigned short>((colour >> 5) & 63u));
    block.Write(static_cast<unsigned short>(colour >> 11));
}

void eLightGridSample::Read(cReadBlock& block)
{
    unsigned short red = 0;
    unsigned short green = 0;
    unsigned short blue = 0;
    block.Read(3, pos);
    block.Read(red);
    block.Read(green);
    block.Read(blue);
    // The masks keep an oversized channel from spilling into its neighbour.
    colour = uint16_t((red & 31u) | ((green & 63u) << 5) | ((blue & 31u) << 11));
}

bool eLightGrid::Lookup(const mOCS& roomFrame, const mBox& roomBox, const mVec3& worldPos, eColor* out) const
{
    if (GetNumNodes() == 0 || GetNumSamples() == 0) {
        return false;
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The box is compared in world space, before the position is moved into the room's axes.
        // Points on its faces count as inside.
        if (roomBox.min[axis] > worldPos[axis] || worldPos[axis] > roomBox.max[axis]) {
            return false;
        }
    }
    mVec3 offset;
    offset.Sub(worldPos, roomFrame.origin);
    mVec3 local;
    local.XformInv(offset, roomFrame.basis);
    // Starting from the limit instead of infinity makes Locate ignore samples at or beyond that
    // distance, and best stays -1 if none is nearer.
    float bestDistSq = kMaxLookupDistanceSq;
    int best = -1;
    Locate(0, local, &bestDistSq, &best);
    if (best < 0) {
        return false;
    }
    *out = m_samples[best].GetColor();
    return true;
}

void eLightGrid::Locate(unsigned int node, const mVec3& p, float* bestDistSq, int* bestIndex) const
{
    const eLightGridNode* current = &m_nodes[int(node)];
    while (!current->IsLeaf()) {
        const float d = p[int(current->GetKind())] - current->GetSplitPlane();
        const unsigned int first = current->GetFirstChild();
        // A point on the plane searches the second child first.
        Locate(d < 0.0f ? first : first + 1, p, bestDistSq, bestIndex);
        // The other side is at least |d| away, so it can be skipped once the best sample is that
        // close. With a best distance of 2 and the plane 3 away, 4 > 9 fails and the search ends.
        if (!(*bestDistSq > d * d)) {
            return;
        }
        current = &m_nodes[int(d < 0.0f ? first + 1 : first)];
    }
    const unsigned int firstSample = current->GetFirstSample();
    for (unsigned int i = 0; i < current->GetNumSamples(); ++i) {
        mVec3 toSample;
        toSample.Sub(m_samples[int(firstSample + i)].GetPos(), p);
        const float distSq = toSample.Dot(toSample);
        // The strict comparison keeps the first sample found when two are equally near.
        if (*bestDistSq > distSq) {
            *bestDistSq = distSq;
            *bestIndex = int(firstSample + i);
        }
    }
}

// Checks the index ranges of all nodes first, so the walk that follows can index without testing.
// An empty tree passes, and Lookup returns false for it.
bool eLightGrid::IsSoundTree(const cArray<eLightGridNode>& nodes, int numSamples)
{
    const int count = nodes.GetSize();
    for (int i = 0; i < count; ++i) {
        const eLightGridNode& node = nodes[i];
        const bool inside = node.IsLeaf() ? node.GetFirstSample() + node.GetNumSamples() <= unsigned(numSamples)
                                          : node.GetFirstChild() + 1 < unsigned(count);
        if (!inside) {
            cLogError_("eLightGrid: node [%d] of [%d] names nodes or samples beyond the [%d] samples.", i, count,
                       numSamples);
            return false;
        }
    }
    if (count == 0) {
        return true;
    }
    // Depth-first from the root: a child that is still open on the walk's path closes a loop.
    enum : uint8_t { kUnseen, kOpen, kDone };
    std::vector<uint8_t> state(size_t(count), kUnseen);
    std::vector<std::pair<unsigned int, unsigned int>> path {{0u, 0u}}; // node, children taken
    state[0] = kOpen;
    while (!path.empty()) {
        // These names refer into path, so they must not be used after emplace_back below, which
        // may move its storage.
        auto& [index, taken] = path.back();
        const eLightGridNode& node = nodes[int(index)];
        if (node.IsLeaf() || taken == 2) {
            state[index] = kDone;
            path.pop_back();
            continue;
        }
        const unsigned int child = node.GetFirstChild() + taken++;
        // If node 1 named node 0 as a child, node 0 would still be open here, and Locate could
        // circle between the two without end.
        if (state[child] == kOpen) {
            cLogError_("eLightGrid: node [%u] leads back to node [%u] above it.", index, child);
            return false;
        }
        // A finished child is not walked again, so a node shared by two parents is accepted and
        // visited once.
        if (state[child] == kUnseen) {
            state[child] = kOpen;
            path.emplace_back(child, 0u);
        }
    }
    return true;
}

const cFields& eLightGrid::Fields()
{
    using T = eLightGrid;
    static const cFieldTable<1> s_fields("General", cBase::Properties(), {
        cStoredForm<&T::WriteTree, &T::ReadTree>(),
    });
    return s_fields;
}

void eLightGrid::WriteTree(cWriteBlock& block) const
{
    m_nodes.Write(block);
    m_samples.Write(block);
}

bool eLightGrid::ReadTree(cReadBlock& block)
{
    cArray<eLightGridNode> nodes;
    cArray<eLightGridSample> samples;
    // Reads into local arrays, so a failed read or an unsound tree leaves the present grid
    // untouched. The check comes last because it needs the number of samples.
    if (!nodes.Read(block) || !samples.Read(block) || !IsSoundTree(nodes, samples.GetSize())) {
        return false;
    }
    m_nodes = nodes;
    m_samples = samples;
    return true;
}
