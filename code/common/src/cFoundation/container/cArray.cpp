/*
 * Allocates and frees the raw storage of arrays. A block holds optional padding, one header word
 * and then the elements; callers see only the element address. The header packs the element count
 * with the number of padding words, which lets Release walk back to the block's start.
 * Constructing and destroying elements is left to the caller.
 */
#include "cFoundation/container/cArray.h"

#include "cFoundation/memory/cMemAllocator.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/memory/cMemPoolAllocated.h"

namespace {

// The tags the pool's records show for array storage.
constexpr const char* kSourceFile = "code/common/inc/cFoundation/cArray";
constexpr int kUnpaddedLine = 229;
constexpr int kPaddedLine = 237;

constexpr size_t kWordSize = sizeof(uint32_t);
constexpr size_t kMaxCountedAlignment = 16; // bytes: the widest padding two bits can count

// Bytes a block holds beside its elements: the header word and the widest padding.
size_t LeadSize(size_t alignment)
{
    return std::max(alignment, kWordSize);
}

size_t BlockAlignment(size_t alignment)
{
    // For alignments of 8 and 16 a 4-aligned block is enough, because the padding makes up the
    // difference; LeadSize has reserved room for the worst case.
    return alignment > kWordSize && alignment <= kMaxCountedAlignment ? kWordSize : alignment;
}

uintptr_t RoundUp(uintptr_t address, size_t alignment)
{
    // Works only for powers of two, where alignment - 1 is a mask of the low bits.
    return (address + alignment - 1) & ~uintptr_t(alignment - 1);
}

// A block is at least 4-aligned, and A-aligned for A > 16.
uintptr_t ElementStart(uintptr_t block, size_t alignment)
{
    return alignment > kMaxCountedAlignment ? block + alignment : RoundUp(block + kWordSize, LeadSize(alignment));
}

void* TakeBlock(const void* owner, size_t size, size_t alignment, int line)
{
    // Storage follows its owner: an array lying inside a pool allocates from that pool, others
    // from the global heap.
    if (cMemPool* const pool = cMemPool::GetPoolFromPtr(owner)) {
        return pool->GetAllocator()->Malloc(unsigned(size), int(alignment), kSourceFile, line);
    }
    void* const block = cGlobalNew(size, alignment);
    if (block == nullptr) {
        cLogError_("cArray: the system refused [%zu] bytes.", size);
    }
    return block;
}

} // namespace

void* cArrayStorage::Allocate(const void* owner, int count, size_t elementSize, size_t alignment)
{
    const size_t lead = LeadSize(alignment);
    // Computed in 64 bits so the limit is tested before narrowing: 600,000,000 elements of 8 bytes
    // need over 4.8 billion bytes, which 32 bits cannot hold.
    const uint64_t size = uint64_t(count) * elementSize + lead;
    if (count < 1 || count > kMaxCount || size > UINT32_MAX) {
        cLogError_("cArray: [%i] elements of [%zu] bytes do not fit one block.", count, elementSize);
        return nullptr;
    }
    const int line = alignment > kWordSize ? kPaddedLine : kUnpaddedLine;
    void* const block = TakeBlock(owner, size_t(size), BlockAlignment(alignment), line);
    if (block == nullptr) {
        return nullptr;
    }
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    const uintptr_t data = ElementStart(start, alignment);
    // With alignment 16 and a block at 0x1004, the elements start at 0x1010: 12 bytes are 3 words,
    // one of them the header, so 2 are padding.
    const uint32_t padWords = alignment > kMaxCountedAlignment ? 0 : uint32_t((data - start) / kWordSize - 1);
    uint32_t* const header = reinterpret_cast<uint32_t*>(data) - 1;
    *header = uint32_t(count) | (padWords << kPadShift);
    return reinterpret_cast<void*>(data);
}

void cArrayStorage::Release(void* data, size_t alignment)
{
    if (data == nullptr) {
        return;
    }
    // Must get the alignment used in Allocate: above 16 the header records no padding and the
    // distance is the alignment itself.
    const size_t lead = alignment > kMaxCountedAlignment ? alignment : kWordSize * (1 + (HeaderOf(data) >> kPadShift));
    cGlobalDelete(static_cast<uint8_t*>(data) - lead);
}
