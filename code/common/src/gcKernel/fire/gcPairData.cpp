/*
 * Keeps, for each object, a linked list of its partners in ascending order. A pair takes two
 * entries, one in each object's list, and AddPair and RemovePair handle both sides together. The
 * entries come from one array of fixed size: Clear threads it into a free list, Insert takes
 * entries from the front and Unlink puts them back there.
 */
#include "gcKernel/fire/gcPairData.h"

#include "gcKernel/fire/gcFirePoolArray.h"

#include "cFoundation/memory/cMemPoolAllocated.h"
#include "cFoundation/system/cLog.h"

#include <cassert>

gcPairData::gcPairData(int maxObjects, int maxEntries, cMemPool* pool)
{
    m_pEntryStore = gcFireNewArray<sEntry>(pool, maxEntries);
    m_pHeads = gcFireNewArray<sEntry*>(pool, maxObjects);
    // It is both arrays or neither. The slot count is set only past this branch, and
    // gcSweepAndPrune::Allocate compares it with its own to notice the failure.
    if (m_pEntryStore == nullptr || m_pHeads == nullptr) {
        cLogError_("gcPairData: no room for [%i] objects and [%i] pair entries.", maxObjects, maxEntries);
        cGlobalDelete(m_pEntryStore);
        cGlobalDelete(m_pHeads);
        m_pEntryStore = nullptr;
        m_pHeads = nullptr;
        return;
    }
    m_maxEntries = maxEntries;
    m_objectSlots = maxObjects;
    Clear();
}

gcPairData::~gcPairData()
{
    cGlobalDelete(m_pEntryStore);
    cGlobalDelete(m_pHeads);
}

void gcPairData::Clear()
{
    for (int i = 0; i < m_maxEntries; ++i) {
        m_pEntryStore[i] = {-1, i + 1 < m_maxEntries ? &m_pEntryStore[i + 1] : nullptr};
    }
    m_pFreeEntries = m_maxEntries > 0 ? m_pEntryStore : nullptr;
    m_entryCount = 0;
    for (int i = 0; i < m_objectSlots; ++i) {
        m_pHeads[i] = nullptr;
    }
    m_bRefusalLogged = false;
}

bool gcPairData::HasPair(int a, int b) const
{
    // The ascending order ends the search early: among partners 2, 5 and 9, a search for 7 stops
    // at 9.
    const sEntry* entry = m_pHeads[a];
    while (entry != nullptr && entry->partner < b) {
        entry = entry->next;
    }
    return entry != nullptr && entry->partner == b;
}

bool gcPairData::AddPair(int a, int b)
{
    assert(a != b && "gcPairData: an object is no partner of itself");
    if (HasPair(a, b)) {
        return true;
    }
    // Room for both entries is checked before either goes in, so no pair is stored on one side
    // only. With 5 entries and 4 in use the pair is refused.
    if (m_maxEntries - m_entryCount < 2) {
        if (!m_bRefusalLogged) {
            cLogWarn_("gcPairData: pair [%i, %i] refused: all [%i] pair entries are in use.", a, b, m_maxEntries);
            m_bRefusalLogged = true;
        }
        return false;
    }
    Insert(a, b);
    Insert(b, a);
    return true;
}

void gcPairData::RemovePair(int a, int b)
{
    if (Unlink(a, b)) {
        Unlink(b, a);
    }
}

void gcPairData::RemoveAll(int a)
{
    while (m_pHeads[a] != nullptr) {
        RemovePair(a, m_pHeads[a]->partner);
    }
}

void gcPairData::Insert(int a, int b)
{
    sEntry** link = &m_pHeads[a];
    while (*link != nullptr && (*link)->partner < b) {
        link = &(*link)->next;
    }
    sEntry* const entry = m_pFreeEntries;
    m_pFreeEntries = entry->next;
    *entry = {b, *link};
    *link = entry;
    ++m_entryCount;
}

bool gcPairData::Unlink(int a, int b)
{
    sEntry** link = &m_pHeads[a];
    while (*link != nullptr && (*link)->partner < b) {
        link = &(*link)->next;
    }
    sEntry* const entry = *link;
    if (entry == nullptr || entry->partner != b) {
        return false;
    }
    *link = entry->next;
    *entry = {-1, m_pFreeEntries};
    m_pFreeEntries = entry;
    --m_entryCount;
    // An entry is free again, so the next refusal is logged anew.
    m_bRefusalLogged = false;
    return true;
}
