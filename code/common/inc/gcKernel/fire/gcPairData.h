#pragma once

// gcPairData: the overlap finder's store of pairs, one list of partners per object index,
// sorted by ascending index without duplicates. Every pair is held twice, once in each
// object's list, in entries from one fixed store made at construction; a pair that finds
// no two free entries is refused with a log line. Owned by its gcSweepAndPrune; the fire
// lock's holder only.

#include <cstdint>

class cMemPool;

class gcPairData {
public:
    struct sEntry {
        int32_t partner; // object index; -1 while free
        sEntry* next;
    };

    // maxObjects lists and maxEntries entries from pool; with no room (logged) both are 0.
    gcPairData(int maxObjects, int maxEntries, cMemPool* pool);
    ~gcPairData();
    gcPairData(const gcPairData&) = delete;
    gcPairData& operator=(const gcPairData&) = delete;

    // All entries free, all lists empty.
    void Clear();
    // The pair in both lists; true when it is there afterwards. False (logged) for a pair
    // that is not there yet when fewer than two entries are free.
    bool AddPair(int a, int b);
    // The pair out of both lists; nothing when it is not there.
    void RemovePair(int a, int b);
    // Every pair of a, out of both lists.
    void RemoveAll(int a);

    // a's first partner entry, in ascending index order; null for none.
    const sEntry* GetPartners(int a) const { return m_pHeads[a]; }
    bool HasPair(int a, int b) const;
    int GetEntryCount() const { return m_entryCount; } // pairs × 2
    int GetMaxEntries() const { return m_maxEntries; }
    int GetObjectSlots() const { return m_objectSlots; }

private:
    // b into a's list at its place; needs a free entry.
    void Insert(int a, int b);
    // b out of a's list; false when it is not there.
    bool Unlink(int a, int b);

    int32_t m_maxEntries = 0;
    int32_t m_entryCount = 0;
    sEntry* m_pEntryStore = nullptr;
    sEntry* m_pFreeEntries = nullptr;
    int32_t m_objectSlots = 0;
    sEntry** m_pHeads = nullptr;
    bool m_bRefusalLogged = false; // one log line until an entry is freed again
};
