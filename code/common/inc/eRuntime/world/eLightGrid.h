#pragma once

// eLightGrid: the precomputed ambient light of one room, a cloud of light samples in a k-d
// tree, which moving models ask for the colour of the light nearest their position. Made
// outside the engine; here it is only loaded (embedded in its room's data), copied and
// looked up. Both arrays live in the pool that holds the grid. Main thread.

#include "eRuntime/view/eColor.h"

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cBase.h"
#include "cFoundation/object/cReflected.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class mBox;
class mOCS;

// Fixed-point coordinates of samples and splits are integers in sevenths of a unit.
inline constexpr float kLightGridStepsPerUnit = 7.0f;

// One node of the tree in one word. A split node (kind 0, 1, 2: its axis) names its first
// child, the second being the node right after it, and its split coordinate; a leaf (kind
// 3) names its run of consecutive samples.
struct eLightGridNode {
    static constexpr unsigned int kStoredSize = 12; // kind and two values, 32 bits each
    static constexpr unsigned int kLeaf = 3;
    static constexpr unsigned int kMaxFirstChild = 0x3FFF;
    static constexpr unsigned int kMaxLeafSamples = 0x3F;
    static constexpr unsigned int kMaxFirstSample = 0xFFFFFF;

    static eLightGridNode MakeSplit(unsigned int axis, unsigned int firstChild, int16_t split);
    static eLightGridNode MakeLeaf(unsigned int numSamples, unsigned int firstSample);

    unsigned int GetKind() const { return word & 3u; }
    bool IsLeaf() const { return GetKind() == kLeaf; }
    unsigned int GetFirstChild() const { return (word >> 2) & kMaxFirstChild; }
    int16_t GetSplitCoordinate() const { return int16_t(word >> 16); }
    float GetSplitPlane() const { return float(GetSplitCoordinate()) / kLightGridStepsPerUnit; }
    unsigned int GetNumSamples() const { return (word >> 2) & kMaxLeafSamples; }
    unsigned int GetFirstSample() const { return word >> 8; }

    // Each value is masked to its field on reading.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    uint32_t word = 0;
};

// One light sample: a fixed-point position in the room's frame and a 5-6-5 colour.
struct eLightGridSample {
    static constexpr unsigned int kStoredSize = 12; // three positions and three channels, 16 bits each

    mVec3 GetPos() const;
    // Channels as stored, without bit replication; alpha 255.
    eColor GetColor() const;

    // The channels are written apart (red, green, blue) and masked to 5, 6 and 5 bits on reading.
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);

    int16_t pos[3] = {0, 0, 0};
    uint16_t colour = 0; // bits 0-4 red, 5-10 green, 11-15 blue
};

class eLightGrid : public cReflected<eLightGrid, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eLightGrid", .friendlyName = "LightGrid", .id = 442};
    static constexpr unsigned int kVersion = 2; // the only stored form read
    static constexpr float kMaxLookupDistanceSq = 1024.0f; // samples beyond 32 units are never used

    explicit eLightGrid(cBase* owner) : cReflected(owner) {}

    int GetNumNodes() const { return m_nodes.GetSize(); }
    int GetNumSamples() const { return m_samples.GetSize(); }
    // New elements are zero.
    void SetNumNodes(int count) { m_nodes.SetSize(count, eLightGridNode()); }
    void SetNumSamples(int count) { m_samples.SetSize(count, eLightGridSample()); }
    // No bounds check: 0 <= index < the count.
    eLightGridNode* GetNode(int index) { return &m_nodes[index]; }
    const eLightGridNode* GetNode(int index) const { return &m_nodes[index]; }
    eLightGridSample* GetSample(int index) { return &m_samples[index]; }
    const eLightGridSample* GetSample(int index) const { return &m_samples[index]; }

    // The colour of the sample nearest the world position, when the position lies in the
    // room's box (bounds inside) and a sample is nearer than 32 units; false leaves out as it was.
    bool Lookup(const mOCS& roomFrame, const mBox& roomBox, const mVec3& worldPos, eColor* out) const;
    // Nearest-sample search below node for a point in the grid's frame: a sample strictly
    // nearer than *bestDistSq replaces the best, so at equal distance the first met stays.
    void Locate(unsigned int node, const mVec3& p, float* bestDistSq, int* bestIndex) const;

    // Stored: the nodes, then the samples. Version 2 only. A tree whose child or sample
    // indices leave the arrays, or whose nodes lead back to one above them, is refused
    // (logged) and leaves the grid as it was.
    static const cFields& Fields();

private:
    // The two arrays, checked together before either is taken.
    void WriteTree(cWriteBlock& block) const;
    bool ReadTree(cReadBlock& block);
    // Every child and sample index inside the arrays and no node reachable from itself.
    static bool IsSoundTree(const cArray<eLightGridNode>& nodes, int numSamples);

    cArray<eLightGridNode> m_nodes; // node 0 is the root
    cArray<eLightGridSample> m_samples; // declared last: released first
};

extern template class cReflected<eLightGrid, cBase>;
