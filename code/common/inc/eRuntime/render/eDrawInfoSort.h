#pragma once

// eDrawInfoSort: the drawing order of queued records (eDrawInfo) and the sort that puts an
// array of them in it. The order is a total one: viewport, then the order of adding in the
// PreScene layer, else layer, depth back to front for depth-sorted records, the sort flags
// and the state (texture slot, vertex shader, material, geometry, part); records equal in
// all of it keep the order they had. The caller owns the working memory; nothing is
// allocated. Main thread only, as the queue.

#include <cstdint>

struct eDrawInfo;

class eDrawInfoSort {
public:
    // One record's leading 64 bits of the order and its position before the sort.
    struct Entry {
        uint64_t key;
        uint32_t index;
    };
    // Working memory for up to capacity records: two arrays of capacity entries and one of
    // capacity records.
    struct Scratch {
        Entry* entries;
        Entry* entriesSwap;
        eDrawInfo* records;
        int capacity;
    };

    // Negative when a draws before b, positive when after, 0 when the order leaves them
    // as they are.
    static int Compare(const eDrawInfo& a, const eDrawInfo& b);
    // Sorts records[0..count) in place; a count above the scratch's capacity is refused
    // (logged) and leaves the records as they were.
    static bool Sort(eDrawInfo* records, int count, const Scratch& scratch);

    // The order's first keys packed so that a larger key draws later: viewport, layer,
    // then the order of adding (PreScene) or the sort-flag word with the depth worked in
    // and as much of the texture slot as fits. Records with equal keys are ordered by
    // CompareState.
    static uint64_t GetKey(const eDrawInfo& record);

private:
    static int CompareState(const eDrawInfo& a, const eDrawInfo& b);
    static void RadixSort(Entry* entries, Entry* swap, int count);
    static void SortEqualKeys(const eDrawInfo* records, Entry* entries, int count);
};
