#include "cFoundation/memory/cDynamicMemAllocator.h"

#include "cFoundation/system/cLog.h"
#include "cFoundation/memory/cMemBlockAllocation.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>

// The header of every block. The range is a sequence of blocks, each a header and its
// data area; a data area ends where the next header begins, so the header's first word
// lies in the previous block's data and means something only while that block is free.
// Free blocks link to their bin neighbours by 32-bit offsets from the first header:
// backwards through the header's spare word, forwards through their first data word
// (an 8-byte data area holds that link and the next block's footer, nothing more).
// A block waiting in a front list stays in use as far as its neighbours and the bins are
// concerned; it has no requested size (no allocation has 0) and links to the block listed
// before it through the spare word.
struct cDynamicMemTag {
    uint32_t prevFooter; // data size of the previous block in bytes, while it is free
    uint32_t markerLine; // low 16 bits kTagMarker, high 16 bits the allocating line
    uint32_t prevLink;   // free blocks: offset of the previous block of the bin (stale in the first)
    uint32_t requested;  // internal request size in bytes; 0 while free
    uint32_t control;    // size in words, free bits, padding words before the data
};

namespace {

constexpr uint32_t kTagMarker = 0x4761;
constexpr uint32_t kSizeMask = 0x07FFFFFF; // data size in 4-byte words
constexpr uint32_t kFreeBit = 0x08000000;
constexpr uint32_t kPrevFreeBit = 0x10000000;
constexpr int kPaddingShift = 29;
// Padding words from this count up are kept whole in the word before the data.
constexpr uint32_t kLongPadding = 7;
constexpr uint32_t kHeaderSize = sizeof(cDynamicMemTag); // bytes from a header to its data area
constexpr uint32_t kBlockOverhead = 16;                  // the first header word lies in the previous block
constexpr uint32_t kMinSplitRest = 24;                   // a split leaves at least 8 data bytes
constexpr uint32_t kNoBlock = 0xFFFFFFFF;
constexpr int kNumSmallBins = 32; // one per multiple of 8 bytes up to 256
constexpr int kSortedBin = 95; // the bin whose blocks may be too small for its requests
constexpr int kNoBin = -1;
constexpr float kWarningShare = 0.95f;
constexpr unsigned int kBlockChunkSlack = 12; // bytes added to a block allocation's chunk
constexpr unsigned int kBlockChunkAlign = 16;
constexpr int kRuleLength = 62; // dashes above an allocation summary
constexpr int kMapWordBits = 64;
constexpr uint32_t kSmallestCachedSize = 264; // data bytes; the exact small bins hold the sizes below
constexpr uint32_t kLargestCachedSize = kSmallestCachedSize + 8 * (cDynamicMemAllocator::kNumCachedSizes - 1);
constexpr uint32_t kCacheShareOfRange = 4; // the lists hold at most a quarter of the range
static_assert(kLargestCachedSize == 4352, "the front lists end where the 128-byte bins end");

static_assert(kHeaderSize == 20, "a header is five 32-bit words");

uint64_t RoundUp(uint64_t value, uint64_t multiple)
{
    return (value + multiple - 1) & ~(multiple - 1);
}

bool IsPowerOfTwo(uint64_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

uint32_t DataSize(const cDynamicMemTag* tag)
{
    return (tag->control & kSizeMask) * 4;
}

bool IsFree(const cDynamicMemTag* tag)
{
    return (tag->control & kFreeBit) != 0;
}

uintptr_t AddressOf(const cDynamicMemTag* tag)
{
    return reinterpret_cast<uintptr_t>(tag);
}

uint32_t* Word(uintptr_t address)
{
    return reinterpret_cast<uint32_t*>(address);
}

// A free block's forward link: its first data word.
uint32_t& NextLink(cDynamicMemTag* tag)
{
    return *Word(AddressOf(tag) + kHeaderSize);
}

// The word before a data pointer carries the padding count in its top bits (it is the
// control word itself when there is no padding); long paddings keep the whole count.
cDynamicMemTag* TagFromData(const void* p)
{
    const uintptr_t data = reinterpret_cast<uintptr_t>(p);
    const uint32_t word = *Word(data - 4);
    const uint32_t marked = word >> kPaddingShift;
    const uint32_t padding = marked == kLongPadding ? (word & ~(kLongPadding << kPaddingShift)) : marked;
    return reinterpret_cast<cDynamicMemTag*>(data - 4 * uintptr_t(padding) - kHeaderSize);
}

void StorePadding(cDynamicMemTag* tag, uintptr_t data)
{
    const uint32_t padding = uint32_t((data - AddressOf(tag) - kHeaderSize) / 4);
    const uint32_t marked = std::min(padding, kLongPadding);
    tag->control = (tag->control & ~(kLongPadding << kPaddingShift)) | (marked << kPaddingShift);
    if (padding != 0) {
        *Word(data - 4) = (marked << kPaddingShift) | (marked == kLongPadding ? padding : 0);
    }
}

// Bin of a request of `size` bytes, a multiple of 8.
int GetBinFromSize(uint32_t size)
{
    if (size < 1 || size > 45313) {
        return 95;
    }
    if (size <= 257) {
        return int((size - 1) / 8);
    }
    if (size <= 4353) {
        return int(32 + (size - 257) / 128);
    }
    if (size <= 12545) {
        return int(64 + (size - 4353) / 512);
    }
    return int(80 + (size - 12545) / 2048);
}

// Bin of a free block of `size` data bytes: every block of bin b serves every request
// of bin b, below bin 95.
int GetBinFromFreeSize(uint32_t size)
{
    if (size <= 256) {
        return int(size / 8 - 1);
    }
    if (size <= 4352) {
        return int(31 + (size - 256) / 128);
    }
    if (size <= 12544) {
        return int(63 + (size - 4352) / 512);
    }
    if (size <= 45312) {
        return int(79 + (size - 12544) / 2048);
    }
    return 95;
}

// The front list of blocks of `size` data bytes, or kNoBin for a size no list holds.
int GetCachedSizeIndex(uint32_t size)
{
    return size >= kSmallestCachedSize && size <= kLargestCachedSize ? int((size - kSmallestCachedSize) / 8) : kNoBin;
}

// The chunk's block, from its header up to the next header.
void GetChunkRange(const void* chunk, uintptr_t* outBegin, uintptr_t* outEnd)
{
    const cDynamicMemTag* const tag = TagFromData(chunk);
    *outBegin = AddressOf(tag);
    *outEnd = AddressOf(tag) + kBlockOverhead + DataSize(tag);
}

} // namespace

cDynamicMemAllocator::cDynamicMemAllocator(const char* name, unsigned int size, unsigned int flags, void* memory)
    : cMemAllocator(name, flags)
{
    ForgetBlocks();
    if (size != 0) {
        AllocPoolMemory(size, memory);
    }
}

cDynamicMemAllocator::~cDynamicMemAllocator()
{
    LogAllocations(true);
}

inline cDynamicMemTag* cDynamicMemAllocator::TagAt(uint32_t offset) const
{
    return reinterpret_cast<cDynamicMemTag*>(m_firstTag + offset);
}

inline uint32_t cDynamicMemAllocator::OffsetOf(const cDynamicMemTag* tag) const
{
    return uint32_t(AddressOf(tag) - m_firstTag);
}

// Blocks are whole multiples of 8 bytes, so a range of any other length leaves its last
// few bytes out; the end marker's header finishes exactly there.
inline uint32_t cDynamicMemAllocator::LayoutSize() const
{
    return GetAllocatedSize() & ~7u;
}

inline uint32_t cDynamicMemAllocator::EndMarkerOffset() const
{
    return LayoutSize() - kBlockOverhead;
}

inline uint32_t cDynamicMemAllocator::NextOffset(uint32_t offset) const
{
    return offset + kBlockOverhead + DataSize(TagAt(offset));
}

void cDynamicMemAllocator::ForgetBlocks()
{
    std::fill(std::begin(m_binHeads), std::end(m_binHeads), kNoBlock);
    std::fill(std::begin(m_binMap), std::end(m_binMap), 0u);
    std::fill(std::begin(m_cacheHeads), std::end(m_cacheHeads), kNoBlock);
    std::fill(std::begin(m_cacheCounts), std::end(m_cacheCounts), uint8_t {0});
    m_cachedBytes = 0;
    m_usedBytes.store(0, std::memory_order_relaxed);
    m_lastAllocated = kNoBlock;
    m_changesUntilWalk = 0;
    m_pCurrentBlock = nullptr;
    m_blockOwner = std::thread::id();
    m_firstTag = GetStartAddress() - 4;
}

#if defined(EMBERLAKE_VALIDATE)
namespace {

constexpr uint32_t kWalkedBlocksPerChange = 256;

// Sums of these over two lists of offsets agree only when the lists hold the same
// offsets, barring a collision of the multiplicative hash.
uint64_t OffsetSignature(uint32_t offset)
{
    return (uint64_t(offset) + 1) * 0x9E3779B97F4A7C15ull;
}

} // namespace
#endif

// Walks every block from the first header to the end marker, then every bin: each tag
// agrees with its neighbours, no two free blocks touch, each free block sits once in the
// bin of its size, the map tells the empty bins from the others, and the used bytes are
// the live blocks' request sizes. Only in builds with EMBERLAKE_VALIDATE; the caller
// holds the lock in thread-safe mode. A walk follows every change while the allocator
// holds few blocks; with many, one follows every few changes, so that a walk costs each
// change at most kWalkedBlocksPerChange block visits and a pool of thousands of objects
// still fills in reasonable time.
inline void cDynamicMemAllocator::CheckConsistency()
{
#if defined(EMBERLAKE_VALIDATE)
    if (m_changesUntilWalk > 0) {
        --m_changesUntilWalk;
        return;
    }
    if (GetSize() == 0 || GetStart() == nullptr) {
        for (int bin = 0; bin < kNumBins; ++bin) {
            assert(m_binHeads[bin] == kNoBlock && !IsBinBitSet(bin) && "free blocks without a range");
        }
        return;
    }
    const uint32_t end = EndMarkerOffset();
    uint64_t freeSignature = 0;
    uint32_t freeCount = 0;
    uint64_t waitingSignature = 0;
    uint32_t waitingCount = 0;
    uint64_t waitingBytes = 0;
    uint64_t used = 0;
    bool previousFree = false;
    uint32_t previousSize = 0;
    uint32_t blockCount = 0;
    uint32_t offset = 0;
    for (;;) {
        assert(offset <= end && "a block runs past the end marker");
        const cDynamicMemTag* const tag = TagAt(offset);
        assert((tag->markerLine & 0xFFFF) == kTagMarker && "a block header was overwritten");
        assert(((tag->control & kPrevFreeBit) != 0) == previousFree && "previous-free bit disagrees with the block before");
        assert((!previousFree || tag->prevFooter == previousSize) && "footer disagrees with the free block before");
        if (offset == end) {
            assert(DataSize(tag) == 0 && !IsFree(tag) && tag->requested == 0 && "the end marker was overwritten");
            break;
        }
        const bool isFree = IsFree(tag);
        assert(!(isFree && previousFree) && "two free blocks side by side");
        assert(DataSize(tag) % 8 == 0 && "a block size is no multiple of 8");
        if (isFree) {
            assert(tag->requested == 0 && (tag->markerLine >> 16) == 0 && "a free block keeps its allocation's record");
            freeSignature += OffsetSignature(offset);
            ++freeCount;
        } else if (tag->requested == 0) {
            assert((tag->markerLine >> 16) == 0 && "a waiting block keeps its allocation's record");
            waitingSignature += OffsetSignature(offset);
            ++waitingCount;
            waitingBytes += DataSize(tag);
        } else {
            used += tag->requested;
        }
        previousFree = isFree;
        previousSize = DataSize(tag);
        ++blockCount;
        offset = NextOffset(offset);
    }
    assert(used == GetUsedSize() && "used bytes disagree with the live blocks");

    uint64_t binnedSignature = 0;
    uint32_t binnedCount = 0;
    for (int bin = 0; bin < kNumBins; ++bin) {
        assert(IsBinBitSet(bin) == (m_binHeads[bin] != kNoBlock) && "the occupancy map disagrees with a bin");
        uint32_t previous = kNoBlock;
        for (uint32_t block = m_binHeads[bin]; block != kNoBlock; block = NextLink(TagAt(block))) {
            ++binnedCount;
            assert(block < end && binnedCount <= freeCount && "a bin leaves the range or loops");
            const cDynamicMemTag* const tag = TagAt(block);
            assert(IsFree(tag) && GetBinFromFreeSize(DataSize(tag)) == bin && "a bin holds a block of another size");
            assert((previous == kNoBlock || tag->prevLink == previous) && "a bin's back link is broken");
            assert((bin != kSortedBin || previous == kNoBlock || DataSize(TagAt(previous)) <= DataSize(tag)) &&
                   "the last bin is out of order");
            binnedSignature += OffsetSignature(block);
            previous = block;
        }
    }
    assert(binnedCount == freeCount && binnedSignature == freeSignature && "a free block is in no bin, or in two");

    uint64_t listedSignature = 0;
    uint32_t listedCount = 0;
    uint64_t listedBytes = 0;
    for (int index = 0; index < kNumCachedSizes; ++index) {
        uint32_t count = 0;
        for (uint32_t block = m_cacheHeads[index]; block != kNoBlock; block = TagAt(block)->prevLink) {
            ++count;
            ++listedCount;
            assert(block < end && listedCount <= waitingCount && "a front list leaves the range or loops");
            const cDynamicMemTag* const tag = TagAt(block);
            assert(!IsFree(tag) && tag->requested == 0 && GetCachedSizeIndex(DataSize(tag)) == index &&
                   "a front list holds a block of another size, or one in use");
            listedSignature += OffsetSignature(block);
            listedBytes += DataSize(tag);
        }
        assert(count == m_cacheCounts[index] && count <= kMaxCachedPerSize && "a front list's count is wrong");
    }
    assert(listedCount == waitingCount && listedSignature == waitingSignature && listedBytes == m_cachedBytes &&
           "a waiting block is in no front list, or in two");
    m_changesUntilWalk = blockCount / kWalkedBlocksPerChange;
#endif
}

// Without a budget the allocator holds no blocks at all, also after its range is gone.
void cDynamicMemAllocator::Reset()
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    ForgetBlocks();
    if (GetSize() == 0 || GetStart() == nullptr) {
        return;
    }
    SetEnabledFlag();
    cDynamicMemTag* const first = TagAt(0);
    first->markerLine = kTagMarker;
    first->requested = 0;
    first->control = (LayoutSize() - 2 * kBlockOverhead) / 4;
    cDynamicMemTag* const end = TagAt(EndMarkerOffset());
    end->markerLine = kTagMarker;
    end->requested = 0;
    end->control = 0;
    AddToBin(0);
    MarkFreeBefore(EndMarkerOffset(), DataSize(first));
    CheckConsistency();
}

unsigned int cDynamicMemAllocator::GetUsedSize() const
{
    return m_usedBytes.load(std::memory_order_relaxed);
}

inline void cDynamicMemAllocator::SetBinBit(int bin)
{
    m_binMap[bin / kMapWordBits] |= uint64_t(1) << (bin % kMapWordBits);
}

inline void cDynamicMemAllocator::ClearBinBit(int bin)
{
    m_binMap[bin / kMapWordBits] &= ~(uint64_t(1) << (bin % kMapWordBits));
}

inline bool cDynamicMemAllocator::IsBinBitSet(int bin) const
{
    return (m_binMap[bin / kMapWordBits] >> (bin % kMapWordBits) & 1) != 0;
}

// The lowest non-empty bin above `bin`: one bit scan of the map word that holds it, and
// of the word above when that one has nothing higher.
inline int cDynamicMemAllocator::FindNextBin(int bin) const
{
    static_assert(kNumBins <= 2 * kMapWordBits, "two map words hold every bin");
    const int from = bin + 1;
    if (from < kMapWordBits) {
        const uint64_t low = m_binMap[0] & (~uint64_t(0) << from);
        if (low != 0) {
            return __builtin_ctzll(low);
        }
    }
    const int shift = from < kMapWordBits ? 0 : from - kMapWordBits;
    const uint64_t high = m_binMap[1] & (~uint64_t(0) << shift);
    return high != 0 ? kMapWordBits + __builtin_ctzll(high) : kNoBin;
}

// Any block of a bin below 95 serves any request of that bin, so those bins take a block
// at the front; bin 95 stays sorted by ascending size, so that its first fit is the best.
// The block after it learns of the change through MarkFreeBefore.
inline void cDynamicMemAllocator::AddToBin(uint32_t offset)
{
    cDynamicMemTag* const tag = TagAt(offset);
    const uint32_t size = DataSize(tag);
    const int bin = GetBinFromFreeSize(size);
    uint32_t previous = kNoBlock;
    uint32_t next = m_binHeads[bin];
    if (bin == kSortedBin) {
        while (next != kNoBlock && DataSize(TagAt(next)) < size) {
            previous = next;
            next = NextLink(TagAt(next));
        }
    }
    tag->markerLine = kTagMarker;
    tag->requested = 0;
    tag->control = (tag->control & (kSizeMask | kPrevFreeBit)) | kFreeBit;
    tag->prevLink = previous;
    NextLink(tag) = next;
    if (previous == kNoBlock) {
        m_binHeads[bin] = offset;
    } else {
        NextLink(TagAt(previous)) = offset;
    }
    if (next != kNoBlock) {
        TagAt(next)->prevLink = offset;
    }
    SetBinBit(bin);
}

// The block at `offset` now follows a free block of `size` data bytes.
inline void cDynamicMemAllocator::MarkFreeBefore(uint32_t offset, uint32_t size)
{
    cDynamicMemTag* const following = TagAt(offset);
    following->control |= kPrevFreeBit;
    following->prevFooter = size;
}

// The free block before `offset` changed only its size (a split, or a merge with the
// block that was free there), so the previous-free bit is set already. Writing the footer
// alone leaves the header unread, which spares a cache miss.
inline void cDynamicMemAllocator::ResizeFreeBefore(uint32_t offset, uint32_t size)
{
    TagAt(offset)->prevFooter = size;
}

// A bin's first block keeps a stale backward link: taking the first block off touches
// no other block, and a block gets its link right when another goes in front of it.
inline void cDynamicMemAllocator::RemoveFromBin(uint32_t offset)
{
    cDynamicMemTag* const tag = TagAt(offset);
    const int bin = GetBinFromFreeSize(DataSize(tag));
    const uint32_t next = NextLink(tag);
    if (m_binHeads[bin] == offset) {
        m_binHeads[bin] = next;
        if (next == kNoBlock) {
            ClearBinBit(bin);
        }
        return;
    }
    const uint32_t previous = tag->prevLink;
    NextLink(TagAt(previous)) = next;
    if (next != kNoBlock) {
        TagAt(next)->prevLink = previous;
    }
}

// Exact small bins first, then the block after the last one handed out (sequential
// allocations), then the first fitting block of the request's bin or the next bin up.
// Below bin 95 the first block of a bin fits every request of that bin, and of every
// bin below it.
inline uint32_t cDynamicMemAllocator::FindFreeBlock(uint32_t size) const
{
    const int bin = GetBinFromSize(size);
    if (bin < kNumSmallBins && m_binHeads[bin] != kNoBlock) {
        return m_binHeads[bin];
    }
    if (m_lastAllocated != kNoBlock) {
        const uint32_t next = NextOffset(m_lastAllocated);
        const cDynamicMemTag* const tag = TagAt(next);
        if (IsFree(tag) && DataSize(tag) >= size) {
            return next;
        }
    }
    const int searched = m_binHeads[bin] != kNoBlock ? bin : FindNextBin(bin);
    if (searched == kNoBin) {
        return kNoBlock;
    }
    uint32_t offset = m_binHeads[searched];
    if (searched != kSortedBin) {
        return offset;
    }
    while (offset != kNoBlock && DataSize(TagAt(offset)) < size) {
        offset = NextLink(TagAt(offset));
    }
    return offset;
}

inline bool cDynamicMemAllocator::IsBlockSizeAllowed(uint64_t request) const
{
    if (RoundUp(request, 8) <= kMaxBlockSize) {
        return true;
    }
    cLogError_("cDynamicMemAllocator: [%s] refused a block of [%llu] bytes; at most [%u].", GetName(),
               static_cast<unsigned long long>(request), kMaxBlockSize);
    return false;
}

// Takes the free block at `offset` out of its bin for a request of `size` data bytes and
// bins what the request leaves of it.
inline void cDynamicMemAllocator::TakeFromBins(uint32_t offset, uint32_t size)
{
    RemoveFromBin(offset);
    cDynamicMemTag* const tag = TagAt(offset);
    const uint32_t available = DataSize(tag);
    if (available >= size + kMinSplitRest) {
        tag->control = (tag->control & ~kSizeMask) | (size / 4);
        const uint32_t rest = offset + kBlockOverhead + size;
        const uint32_t restSize = available - size - kBlockOverhead;
        TagAt(rest)->control = restSize / 4; // follows a block in use: no previous-free bit
        AddToBin(rest);
        ResizeFreeBefore(rest + kBlockOverhead + restSize, restSize);
    } else {
        TagAt(offset + kBlockOverhead + available)->control &= ~kPrevFreeBit;
    }
    tag->control &= ~kFreeBit;
}

// A freed block of a listed size waits at the front of its size's list while the list and
// the lists together have room: freeing it then reads no neighbour, and the next request of
// its size takes it back whole. The block keeps its place in the range as a block in use.
inline bool cDynamicMemAllocator::CacheFreedBlock(uint32_t offset)
{
    cDynamicMemTag* const tag = TagAt(offset);
    const uint32_t size = DataSize(tag);
    const int index = GetCachedSizeIndex(size);
    if (index == kNoBin || m_cacheCounts[index] == kMaxCachedPerSize ||
        uint64_t(m_cachedBytes) + size > LayoutSize() / kCacheShareOfRange) {
        return false;
    }
    tag->markerLine = kTagMarker;
    tag->requested = 0;
    tag->prevLink = m_cacheHeads[index];
    m_cacheHeads[index] = offset;
    ++m_cacheCounts[index];
    m_cachedBytes += size;
    return true;
}

// The block freed last of exactly `size` data bytes, out of its list; kNoBlock when none waits.
inline uint32_t cDynamicMemAllocator::TakeCachedBlock(uint32_t size)
{
    const int index = GetCachedSizeIndex(size);
    if (index == kNoBin || m_cacheHeads[index] == kNoBlock) {
        return kNoBlock;
    }
    const uint32_t offset = m_cacheHeads[index];
    m_cacheHeads[index] = TagAt(offset)->prevLink;
    --m_cacheCounts[index];
    m_cachedBytes -= size;
    return offset;
}

// Every waiting block goes to the bins, merged with its free neighbours, so that a request
// the bins could not serve sees all the free memory there is.
void cDynamicMemAllocator::ReleaseCachedBlocks()
{
    for (int index = 0; index < kNumCachedSizes; ++index) {
        for (uint32_t offset = m_cacheHeads[index]; offset != kNoBlock;) {
            const uint32_t next = TagAt(offset)->prevLink;
            ReleaseToBins(offset);
            offset = next;
        }
        m_cacheHeads[index] = kNoBlock;
        m_cacheCounts[index] = 0;
    }
    m_cachedBytes = 0;
}

inline void* cDynamicMemAllocator::MallocData(uint32_t request, uint32_t align, int line)
{
    const uint32_t size = uint32_t(RoundUp(request, 8));
    CheckLimits(request);
    uint32_t offset = TakeCachedBlock(size);
    if (offset == kNoBlock) {
        offset = FindFreeBlock(size);
        if (offset == kNoBlock && m_cachedBytes != 0) {
            ReleaseCachedBlocks();
            offset = FindFreeBlock(size);
        }
        if (offset == kNoBlock) {
            return nullptr;
        }
        TakeFromBins(offset, size);
    }
    cDynamicMemTag* const tag = TagAt(offset);
    tag->markerLine = kTagMarker | (uint32_t(line) << 16);
    tag->requested = request;
    const uintptr_t data = uintptr_t(RoundUp(AddressOf(tag) + kHeaderSize, align));
    StorePadding(tag, data);
    m_usedBytes.store(m_usedBytes.load(std::memory_order_relaxed) + request, std::memory_order_relaxed);
    m_lastAllocated = offset;
    CheckConsistency();
    return reinterpret_cast<void*>(data);
}

inline void cDynamicMemAllocator::FreeData(void* p)
{
    cDynamicMemTag* const tag = TagFromData(p);
    assert((tag->markerLine & 0xFFFF) == kTagMarker && !IsFree(tag) && tag->requested != 0 &&
           "not a live block of this allocator");
    m_usedBytes.store(m_usedBytes.load(std::memory_order_relaxed) - tag->requested, std::memory_order_relaxed);
    m_lastAllocated = kNoBlock;
    const uint32_t offset = OffsetOf(tag);
    if (!CacheFreedBlock(offset)) {
        ReleaseToBins(offset);
    }
    CheckConsistency();
}

// Merges the block, in use or waiting in a front list, with a free neighbour on either side
// before binning it. The two neighbours' headers are fetched at once: each is a likely cache
// miss, and neither depends on the other.
inline void cDynamicMemAllocator::ReleaseToBins(uint32_t offset)
{
    cDynamicMemTag* tag = TagAt(offset);
    uint32_t size = DataSize(tag);
    const bool previousFree = (tag->control & kPrevFreeBit) != 0;
    if (previousFree) {
        __builtin_prefetch(TagAt(offset - tag->prevFooter - kBlockOverhead));
    }
    const uint32_t next = offset + kBlockOverhead + size;
    const bool nextFree = IsFree(TagAt(next));
    if (nextFree) {
        RemoveFromBin(next);
        size += DataSize(TagAt(next)) + kBlockOverhead;
    }
    if (previousFree) {
        offset -= tag->prevFooter + kBlockOverhead;
        RemoveFromBin(offset);
        size += DataSize(TagAt(offset)) + kBlockOverhead;
        tag = TagAt(offset);
    }
    tag->control = (tag->control & kPrevFreeBit) | (size / 4);
    AddToBin(offset);
    const uint32_t following = offset + kBlockOverhead + size;
    if (nextFree) {
        ResizeFreeBefore(following, size);
    } else {
        MarkFreeBefore(following, size);
    }
}

// Logs, never refuses: the whole summary when the budget is crossed, a warning at 95 %.
inline void cDynamicMemAllocator::CheckLimits(uint32_t request) const
{
    if ((GetFlags() & kFlag_Quiet) != 0) {
        return;
    }
    const uint64_t used = GetUsedSize();
    const uint64_t budget = GetSize();
    const uint64_t after = used + request;
    if (used < budget && budget <= after) {
        LogAllocations(false);
        return;
    }
    const uint64_t warning = uint64_t(float(budget) * kWarningShare);
    if (used < warning && warning <= after) {
        cLogWarn_("95%% of allowed memory usage reached for: %s", GetName());
    }
}

void* cDynamicMemAllocator::Malloc(unsigned int size, int align, const char*, int line)
{
    if (size == 0) {
        return nullptr;
    }
    const uint64_t alignment = uint64_t(std::max(align, 4));
    if (!IsPowerOfTwo(alignment)) {
        cLogError_("cDynamicMemAllocator: [%s] refused alignment [%i].", GetName(), align);
        return nullptr;
    }
    const uint64_t request = RoundUp(size, 16) - 4 + alignment;
    if (!IsBlockSizeAllowed(request)) {
        return nullptr;
    }
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    if (cMemBlockAllocation* const block = GetActiveBlock()) {
        if (block->m_allocating) {
            if (void* const carved = CarveFromBlock(block, uint32_t(request), uint32_t(alignment), size)) {
                return carved;
            }
        } else {
            block->m_counter += uint32_t(request);
        }
    }
    void* const p = MallocData(uint32_t(request), uint32_t(alignment), line);
    if (p == nullptr) {
        LogOutOfMemory(size);
    }
    return p;
}

// A chunk sized from a stored block size may be too small for what is built in it: what
// does not fit goes to the free lists instead of past the chunk's end.
inline void* cDynamicMemAllocator::CarveFromBlock(cMemBlockAllocation* block, uint32_t request, uint32_t align,
                                           unsigned int size)
{
    if (block->m_pData == nullptr) {
        return nullptr;
    }
    uintptr_t chunkBegin = 0;
    uintptr_t chunkEnd = 0;
    GetChunkRange(block->m_pData, &chunkBegin, &chunkEnd);
    const uint64_t carved = RoundUp(reinterpret_cast<uintptr_t>(block->m_pData) + uint64_t(block->m_counter), align);
    if (carved + size > chunkEnd) {
        cLogWarn_("cDynamicMemAllocator: [%s] block allocation of [%u] bytes is full; [%u] bytes taken outside it.",
                  GetName(), unsigned(chunkEnd - chunkBegin), size);
        return nullptr;
    }
    block->m_counter += request;
    return reinterpret_cast<void*>(uintptr_t(carved));
}

void cDynamicMemAllocator::Free(void* p)
{
    if (p == nullptr) {
        return;
    }
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    if (m_pCurrentBlock != nullptr && IsBlockOwner() && m_pCurrentBlock->m_allocating &&
        BlockContains(m_pCurrentBlock, p)) {
        return;
    }
    FreeData(p);
}

inline bool cDynamicMemAllocator::IsBlockOwner() const
{
    return m_blockOwner == std::thread::id() || m_blockOwner == std::this_thread::get_id();
}

inline cMemBlockAllocation* cDynamicMemAllocator::GetActiveBlock() const
{
    if (m_pCurrentBlock == nullptr || !IsBlockOwner() || m_pCurrentBlock->m_suspendCount > 0) {
        return nullptr;
    }
    return m_pCurrentBlock;
}

cMemBlockAllocation* cDynamicMemAllocator::BeginBlock(cMemBlockAllocation* block)
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    if (!IsBlockOwner()) {
        return nullptr;
    }
    if (block->m_allocating && !block->m_adopted && block->m_counter != 0) {
        const uint64_t request = uint64_t(block->m_counter) + kBlockChunkSlack;
        block->m_pData = IsBlockSizeAllowed(request) ? MallocData(uint32_t(request), kBlockChunkAlign, 0) : nullptr;
    }
    block->m_counter = 0;
    cMemBlockAllocation* const previous = m_pCurrentBlock;
    m_pCurrentBlock = block;
    m_blockOwner = std::this_thread::get_id();
    return previous;
}

void cDynamicMemAllocator::EndBlock(cMemBlockAllocation* block, cMemBlockAllocation* previous)
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    if (m_blockOwner != std::this_thread::get_id()) {
        return;
    }
    if (block->m_allocating && block->m_adopted && block->m_pData != nullptr) {
        FreeData(block->m_pData);
    }
    m_pCurrentBlock = previous;
    if (previous == nullptr) {
        m_blockOwner = std::thread::id();
    }
}

void cDynamicMemAllocator::StopBlock(bool suspend)
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    if (m_pCurrentBlock != nullptr && IsBlockOwner()) {
        m_pCurrentBlock->m_suspendCount += suspend ? 1 : -1;
    }
}

cMemBlockAllocation* cDynamicMemAllocator::GetBlock() const
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    return IsBlockOwner() ? m_pCurrentBlock : nullptr;
}

bool cDynamicMemAllocator::BlockContains(const cMemBlockAllocation* block, const void* p)
{
    if (block->m_pData == nullptr) {
        return false;
    }
    uintptr_t chunkBegin = 0;
    uintptr_t chunkEnd = 0;
    GetChunkRange(block->m_pData, &chunkBegin, &chunkEnd);
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    return address >= chunkBegin && address < chunkEnd;
}

// Walks the blocks under the lock in thread-safe mode, so another thread's allocations
// cannot move the tags under the walk.
void cDynamicMemAllocator::LogAllocations(bool) const
{
    const cLockRef hold(GetAllocatorLock(), IsThreadSafe());
    const unsigned int used = GetUsedSize();
    if (GetSize() == 0 || GetStart() == nullptr || used == 0) {
        return;
    }
    char rule[kRuleLength + 1];
    std::memset(rule, '-', kRuleLength);
    rule[kRuleLength] = '\0';
    cLogRaw_("%s", rule);
    cLogInfo_("Logging current memory allocations for: %s.  ( %i In-Use )", GetName(), int(used));
    int count = 0;
    for (uint32_t offset = 0; offset != EndMarkerOffset(); offset = NextOffset(offset)) {
        const cDynamicMemTag* const tag = TagAt(offset);
        count += IsFree(tag) || tag->requested == 0 ? 0 : 1; // waiting blocks are no allocations
    }
    cLogInfo_("Total allocations: [%i]", count);
}
