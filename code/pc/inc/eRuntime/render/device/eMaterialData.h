#pragma once

// eMaterialData: the render states one material's Apply sets (depth, blend, alpha test) and
// two state lists carried along for the platform. Owned by its eMaterial, made by the
// concrete material's CreateData; a copy owns lists of its own, taken from the allocator of
// the pool that holds the copy, and frees them. Main thread, or the loader for a material
// that is not applied yet.

#include "cFoundation/memory/cMemPoolAllocated.h"

#include <cstdint>

enum class osGpuBlend : uint32_t;
enum class osGpuBlendOp : uint32_t;
enum class osGpuComparison : uint32_t;

class eMaterialData : public cMemPoolAllocated {
public:
    // One entry of a state list; this platform reads none of it.
    struct alignas(16) eStateEntry {
        uint32_t words[4];
    };
    struct eStateList {
        uint32_t count = 0;
        uint32_t word = 0; // carried with the list
        eStateEntry* entries = nullptr; // owned, from a pool's allocator
    };

    eMaterialData(bool depthTest, bool depthWrite, bool alphaTest, osGpuComparison depthFunc,
        osGpuBlend srcBlend, osGpuBlend destBlend, osGpuBlendOp blendOp);
    eMaterialData(const eMaterialData& source);
    // Frees this record's lists, then takes source's settings and copies of its lists.
    eMaterialData& operator=(const eMaterialData& source);
    ~eMaterialData() { FreeLists(); }

    // Gives both lists' entries back to the allocator that holds them; the counts and
    // words stay.
    void FreeLists();
    // blendMode: eMaterial's blend mode. None and Transparent blend by source alpha, Add
    // and Subtract add or subtract source-alpha-weighted colour; any other value leaves the
    // three blend fields as they are.
    void SetBlendFromMode(int blendMode) { GetBlendOfMode(blendMode, &srcBlend, &destBlend, &blendOp); }
    // The rule above, for any holder of the three fields; false, writing nothing, for an
    // unknown mode.
    static bool GetBlendOfMode(int blendMode, osGpuBlend* ioSrc, osGpuBlend* ioDest, osGpuBlendOp* ioOp);

    const eStateList& GetList(int which) const { return m_lists[which]; }
    // Replaces list which by count zero-filled entries and word; false when refused.
    bool ResizeList(int which, uint32_t count, uint32_t word);

    bool depthTest;
    bool depthWrite; // all (true) or none
    bool alphaTest;
    osGpuComparison depthFunc;
    osGpuBlend srcBlend;
    osGpuBlend destBlend;
    osGpuBlendOp blendOp;

private:
    static constexpr int kNumLists = 2;

    void CopySettings(const eMaterialData& source);
    void CopyLists(const eMaterialData& source);

    eStateList m_lists[kNumLists];
};
