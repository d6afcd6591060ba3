#include "eRuntime/render/eDrawInfoSort.h"

#include "eRuntime/render/material/eDrawInfo.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Six passes of 11 bits cover the key; the counts of all six (48 KiB) stay in the cache.
constexpr int kDigitBits = 11;
constexpr int kDigitCount = (64 + kDigitBits - 1) / kDigitBits;
constexpr int kBuckets = 1 << kDigitBits;
// Records ahead of the one being placed whose memory is asked for: the records are read in
// key order, all over the array, and each read would otherwise wait for memory alone.
constexpr int kPrefetchAhead = 16;
// Entries (16 bytes each) the low digits sort in one go: 2 MiB of them and as much to swap.
constexpr int kSplitAbove = 1 << 17;
// Parts of the split this small are put in order one entry at a time.
constexpr int kInsertionSortUpTo = 32;

// Bit positions of the key, from the top.
constexpr int kViewportShift = 56;
constexpr int kLayerShift = 53;
constexpr int kInsertionShift = 37; // PreScene only
constexpr int kHighFlagsShift = 49; // sort-flag bits 12 to 15
constexpr int kFlagClassShift = 47; // sort-flag bits 7 and 8
constexpr int kDepthShift = 15; // depth-sorted records only
constexpr int kDepthLowFlagsShift = 8;
constexpr int kLowFlagsShift = 40;
constexpr int kGroupShift = 24;

constexpr unsigned kLowFlagsMask = 0x7F; // sort-flag bits 0 to 6

// Larger for nearer: records sort farther first. Every NaN is one value, before every
// depth, so that a broken depth still gives the sort a consistent order; -0 is 0.
uint32_t DepthKey(float depth)
{
    if (depth != depth) {
        return 0;
    }
    const uint32_t bits = std::bit_cast<uint32_t>(depth == 0.0f ? 0.0f : depth);
    const uint32_t ascending = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    return ~ascending;
}

template <class T>
int Order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

int Digit(uint64_t key, int digit)
{
    return int(key >> (digit * kDigitBits) & (kBuckets - 1));
}

// Both cache lines a record may span.
void Prefetch(const eDrawInfo& record)
{
    const char* const bytes = reinterpret_cast<const char*>(&record);
    __builtin_prefetch(bytes);
    __builtin_prefetch(bytes + sizeof(eDrawInfo) - 1);
}

} // namespace

// Within a layer the sort-flag word orders the records, but two depth-sorted records order
// by depth: that alone is no consistent order once depth-sorted records differ in bit 8
// or carry NaN. The flag word's top bits (8 to 15 less the layer) therefore come first and
// split the records into classes in the word's own order; inside the classes with bit 7
// depth decides before the low flag bits. Records of one class with bit 7 and those
// without it keep the word's order, and so do any two records without bit 7.
uint64_t eDrawInfoSort::GetKey(const eDrawInfo& record)
{
    const int layer = record.GetLayer();
    uint64_t key = uint64_t(record.viewport) << kViewportShift | uint64_t(layer) << kLayerShift;
    if (layer == eDrawInfo::kLayerPreScene) {
        return key | uint64_t(record.insertion) << kInsertionShift;
    }
    const unsigned flags = record.sortFlags;
    key |= uint64_t(flags >> 12) << kHighFlagsShift | uint64_t(flags >> 7 & 3) << kFlagClassShift;
    if ((flags & eDrawInfo::kSortByDepth) != 0) {
        return key | uint64_t(DepthKey(record.depth)) << kDepthShift |
               uint64_t(flags & kLowFlagsMask) << kDepthLowFlagsShift | uint64_t(record.sortGroup >> 8);
    }
    return key | uint64_t(flags & kLowFlagsMask) << kLowFlagsShift | uint64_t(record.sortGroup) << kGroupShift;
}

int eDrawInfoSort::CompareState(const eDrawInfo& a, const eDrawInfo& b)
{
    if (a.GetLayer() == eDrawInfo::kLayerPreScene && b.GetLayer() == eDrawInfo::kLayerPreScene) {
        return 0;
    }
    if (const int order = Order(a.sortGroup, b.sortGroup)) {
        return order;
    }
    if (const int order = Order(uintptr_t(a.vertexShader), uintptr_t(b.vertexShader))) {
        return order;
    }
    if (const int order = Order(uintptr_t(a.material), uintptr_t(b.material))) {
        return order;
    }
    if (const int order = Order(uintptr_t(a.geom), uintptr_t(b.geom))) {
        return order;
    }
    return Order(a.subObject, b.subObject);
}

int eDrawInfoSort::Compare(const eDrawInfo& a, const eDrawInfo& b)
{
    if (const int order = Order(GetKey(a), GetKey(b))) {
        return order;
    }
    return CompareState(a, b);
}

namespace {

// Least significant digit first, over the low digits of the keys; a digit that every key
// shares is skipped. Stable, so entries of equal keys stay in the order they had. The result
// ends in entries.
void SortLowDigits(eDrawInfoSort::Entry* entries, eDrawInfoSort::Entry* swap, int count, int digits)
{
    int counts[kDigitCount][kBuckets];
    std::fill_n(&counts[0][0], digits * kBuckets, 0);
    for (int i = 0; i < count; ++i) {
        for (int digit = 0; digit < digits; ++digit) {
            ++counts[digit][Digit(entries[i].key, digit)];
        }
    }
    eDrawInfoSort::Entry* from = entries;
    eDrawInfoSort::Entry* to = swap;
    for (int digit = 0; digit < digits; ++digit) {
        int* const bucket = counts[digit];
        if (bucket[Digit(from[0].key, digit)] == count) {
            continue;
        }
        int start = 0;
        for (int value = 0; value < kBuckets; ++value) {
            const int size = bucket[value];
            bucket[value] = start;
            start += size;
        }
        for (int i = 0; i < count; ++i) {
            to[bucket[Digit(from[i].key, digit)]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != entries) {
        std::memcpy(entries, from, sizeof(eDrawInfoSort::Entry) * size_t(count));
    }
}

// A few entries are put in order by moving each back past the larger keys before it: stable.
void InsertionSort(eDrawInfoSort::Entry* entries, int count)
{
    for (int i = 1; i < count; ++i) {
        const eDrawInfoSort::Entry entry = entries[i];
        int j = i;
        for (; j > 0 && entries[j - 1].key > entry.key; --j) {
            entries[j] = entries[j - 1];
        }
        entries[j] = entry;
    }
}

} // namespace

// Past the cache's size every digit's pass would go to memory: the top digit then splits
// the entries first, stably, and each part, small enough to stay in the cache, is sorted
// by the low digits and copied back while it is there. Keys that all share the top digit
// are sorted by the low digits alone.
void eDrawInfoSort::RadixSort(Entry* entries, Entry* swap, int count)
{
    constexpr int kTop = kDigitCount - 1;
    if (count <= kSplitAbove) {
        SortLowDigits(entries, swap, count, kDigitCount);
        return;
    }
    int starts[kBuckets + 1] = {};
    for (int i = 0; i < count; ++i) {
        ++starts[Digit(entries[i].key, kTop) + 1];
    }
    if (starts[Digit(entries[0].key, kTop) + 1] == count) {
        SortLowDigits(entries, swap, count, kTop);
        return;
    }
    for (int value = 0; value < kBuckets; ++value) {
        starts[value + 1] += starts[value];
    }
    int next[kBuckets];
    std::copy_n(starts, kBuckets, next);
    for (int i = 0; i < count; ++i) {
        swap[next[Digit(entries[i].key, kTop)]++] = entries[i];
    }
    for (int value = 0; value < kBuckets; ++value) {
        const int first = starts[value];
        const int size = starts[value + 1] - first;
        if (size <= kInsertionSortUpTo) {
            InsertionSort(swap + first, size);
        } else {
            SortLowDigits(swap + first, entries + first, size, kTop);
        }
        std::memcpy(entries + first, swap + first, sizeof(Entry) * size_t(size));
    }
}

// Runs of equal keys are finished by the state; ties of the whole order by the position
// before the sort. The records are already in key order, so a run's comparisons read
// neighbouring records; each entry's index becomes the position of its record there.
void eDrawInfoSort::SortEqualKeys(const eDrawInfo* records, Entry* entries, int count)
{
    const auto before = [records](const Entry& a, const Entry& b) {
        const int order = CompareState(records[a.index], records[b.index]);
        return order != 0 ? order < 0 : a.index < b.index;
    };
    for (int i = 0; i < count; ++i) {
        entries[i].index = uint32_t(i);
    }
    for (int first = 0; first < count;) {
        int last = first + 1;
        while (last < count && entries[last].key == entries[first].key) {
            ++last;
        }
        if (last - first > 1) {
            std::sort(entries + first, entries + last, before);
        }
        first = last;
    }
}

bool eDrawInfoSort::Sort(eDrawInfo* records, int count, const Scratch& scratch)
{
    if (count > scratch.capacity) {
        cLogError_("eDrawInfoSort: %d records exceed the working memory of %d", count, scratch.capacity);
        return false;
    }
    if (count < 2) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        scratch.entries[i] = Entry{GetKey(records[i]), uint32_t(i)};
    }
    RadixSort(scratch.entries, scratch.entriesSwap, count);
    for (int i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) {
            Prefetch(records[scratch.entries[i + kPrefetchAhead].index]);
        }
        scratch.records[i] = records[scratch.entries[i].index];
    }
    SortEqualKeys(scratch.records, scratch.entries, count);
    for (int i = 0; i < count; ++i) {
        records[i] = scratch.records[scratch.entries[i].index];
    }
    return true;
}
