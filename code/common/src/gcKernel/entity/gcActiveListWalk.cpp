/*
 * Walks the active entities while the caller's work may add or remove some. The constructor copies
 * the list, and Next hands out the copied entities that are still listed. With joiners asked for,
 * an exhausted copy is refilled with entities not seen before, until none are left. Copied
 * pointers are only compared here, never read through, as their entities may be gone.
 */
#include "gcKernel/entity/gcActiveListWalk.h"

#include "cFoundation/system/cLog.h"

#include <algorithm>
#include <functional>

gcActiveListWalk::gcActiveListWalk(bool joiners) : m_bJoiners(joiners)
{
    m_nPending = gcEntity::GetNumActiveEntities();
    for (int i = 0; i < m_nPending; ++i) {
        m_pending[i] = gcEntity::GetActiveEntity(i);
    }
    if (m_bJoiners) {
        AddSeen(0, m_nPending);
    }
}

gcEntity* gcActiveListWalk::Next()
{
    for (;;) {
        while (m_nNext < m_nPending) {
            gcEntity* const entity = m_pending[m_nNext++];
            if (IsListed(entity)) {
                return entity;
            }
        }
        if (!m_bJoiners || !CollectJoiners()) {
            return nullptr;
        }
    }
}

bool gcActiveListWalk::IsListed(const gcEntity* entity)
{
    const int count = gcEntity::GetNumActiveEntities();
    // Removal moves the last entity into the gap, so an entity may now lie before the cursor. With
    // the cursor at 5 of 8, slots 5 to 7 are tried first, then 0 to 4.
    for (int pass = 0; pass < 2; ++pass) {
        const int begin = pass == 0 ? m_nCursor : 0;
        const int end = pass == 0 ? count : std::min(m_nCursor, count);
        for (int i = begin; i < end; ++i) {
            if (gcEntity::GetActiveEntity(i) == entity) {
                m_nCursor = i + 1;
                return true;
            }
        }
    }
    return false;
}

bool gcActiveListWalk::WasSeen(const gcEntity* entity) const
{
    return std::binary_search(m_seen, m_seen + m_nSeen, entity, std::less<const gcEntity*>());
}

bool gcActiveListWalk::CollectJoiners()
{
    m_nPending = 0;
    m_nNext = 0;
    m_nCursor = 0;
    const int count = gcEntity::GetNumActiveEntities();
    for (int i = 0; i < count; ++i) {
        gcEntity* const entity = gcEntity::GetActiveEntity(i);
        if (!WasSeen(entity)) {
            m_pending[m_nPending++] = entity;
        }
    }
    if (m_nSeen + m_nPending > kMaxSeen) {
        cLogWarn_("gcActiveListWalk: %i entities joined the active list during one walk; the rest wait for "
                  "the next frame.",
                  m_nSeen);
        m_nPending = 0;
    }
    AddSeen(0, m_nPending);
    return m_nPending > 0;
}

void gcActiveListWalk::AddSeen(int first, int count)
{
    std::copy(m_pending + first, m_pending + first + count, m_seen + m_nSeen);
    m_nSeen += count;
    // WasSeen uses a binary search, so the array must be sorted again after each addition.
    std::sort(m_seen, m_seen + m_nSeen, std::less<const gcEntity*>());
}
