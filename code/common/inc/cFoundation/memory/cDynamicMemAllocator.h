#pragma once

// cDynamicMemAllocator: the general allocator of every pool. Lays its range out as blocks
// with boundary tags, keeps free blocks in 96 size bins with an occupancy map, splits and
// merges blocks, and serves block allocations: while one is current, everything its
// owner thread allocates is carved out of one pre-sized chunk. In front of the bins, freed
// blocks of the sizes the bins do not hold exactly wait in one list per size for the next
// request of that size, unmerged, until the bins run short. Thread-safe while in
// thread-safe mode; GetUsedSize may be read from any thread at any time.

#include "cFoundation/memory/cMemAllocator.h"

#include <atomic>
#include <cstdint>
#include <thread>

struct cDynamicMemTag;

class cDynamicMemAllocator : public cMemAllocator {
public:
    static constexpr int kNumBins = 96;
    // The sizes the front lists hold: every multiple of 8 above the exact small bins' 256
    // data bytes up to 4352, at most kMaxCachedPerSize blocks of each.
    static constexpr int kNumCachedSizes = 512;
    static constexpr int kMaxCachedPerSize = 16;
    // The largest data area one block can describe (27 bits of 4-byte words, in 8s).
    static constexpr unsigned int kMaxBlockSize = 0x1FFFFFF8; // bytes

    // Takes its range at once when `size` is not 0 (see AllocPoolMemory).
    cDynamicMemAllocator(const char* name, unsigned int size, unsigned int flags, void* memory);
    ~cDynamicMemAllocator() override;

    void Reset() override;
    void LogAllocations(bool) const override;
    unsigned int GetUsedSize() const override; // bytes: the internal sizes of live allocations
    // Alignment: a power of two; refused (null, logged) otherwise or when the block
    // would pass kMaxBlockSize. Out of memory: null, logged.
    void* Malloc(unsigned int size, int align, const char* file, int line) override;
    void Free(void* p) override;
    cMemBlockAllocation* BeginBlock(cMemBlockAllocation* block) override;
    void EndBlock(cMemBlockAllocation* block, cMemBlockAllocation* previous) override;
    void StopBlock(bool suspend) override;

    // The current block allocation, unless another thread owns it.
    cMemBlockAllocation* GetBlock() const;
    // True when `p` lies inside the block that holds the block allocation's chunk.
    static bool BlockContains(const cMemBlockAllocation* block, const void* p);

private:
    float GetSizeScale() const override { return 2.0f; }

    void ForgetBlocks();
    cDynamicMemTag* TagAt(uint32_t offset) const;
    uint32_t OffsetOf(const cDynamicMemTag* tag) const;
    uint32_t LayoutSize() const;
    uint32_t EndMarkerOffset() const;
    uint32_t NextOffset(uint32_t offset) const;

    void AddToBin(uint32_t offset);
    void MarkFreeBefore(uint32_t offset, uint32_t size);
    void ResizeFreeBefore(uint32_t offset, uint32_t size);
    void RemoveFromBin(uint32_t offset);
    void SetBinBit(int bin);
    void ClearBinBit(int bin);
    bool IsBinBitSet(int bin) const;
    int FindNextBin(int bin) const;
    uint32_t FindFreeBlock(uint32_t size) const;

    void TakeFromBins(uint32_t offset, uint32_t size);
    bool CacheFreedBlock(uint32_t offset);
    uint32_t TakeCachedBlock(uint32_t size);
    void ReleaseCachedBlocks();
    void ReleaseToBins(uint32_t offset);

    bool IsBlockSizeAllowed(uint64_t request) const;
    void* MallocData(uint32_t request, uint32_t align, int line);
    void FreeData(void* p);
    void CheckLimits(uint32_t request) const;
    void CheckConsistency();

    bool IsBlockOwner() const;
    cMemBlockAllocation* GetActiveBlock() const;
    void* CarveFromBlock(cMemBlockAllocation* block, uint32_t request, uint32_t align, unsigned int size);

    uintptr_t m_firstTag = 0;                // address of the first header, 4 bytes before the start;
                                             // block offsets count from here
    uint32_t m_binHeads[kNumBins];           // offset of each bin's first free block
    uint64_t m_binMap[2];                    // bit b set exactly when bin b holds a block
    uint32_t m_cacheHeads[kNumCachedSizes];  // offset of each size's last freed block, see CacheFreedBlock
    uint8_t m_cacheCounts[kNumCachedSizes];  // blocks in each size's list
    uint32_t m_cachedBytes = 0;              // data bytes of every listed block
    std::atomic<uint32_t> m_usedBytes{0};    // written under the lock; read from anywhere
    uint32_t m_lastAllocated;                // offset of the block handed out last, or none
    uint32_t m_changesUntilWalk = 0;         // EMBERLAKE_VALIDATE: changes left before a consistency walk
    cMemBlockAllocation* m_pCurrentBlock = nullptr;
    std::thread::id m_blockOwner; // default: no owner
};
