#pragma once

// gcFireBand<T>: one distance band of a container manager's schedule: the members (burning
// nodes of an emit band, containers of an object band) in order of their due time, over a
// node pool of the band's own capacity, with the band's outer distance, its period and the
// most members one frame visits. Owned by its manager; under the manager's lock.

#include "cFoundation/container/cList.h"
#include "cFoundation/memory/cMemPool.h"
#include "cFoundation/system/cTimeValue.h"

#include <algorithm>
#include <cmath>

template <class T>
class gcFireBand {
public:
    using cEntries = TEList<T*>;
    using CIter = typename cEntries::CIter;

    gcFireBand() = default;
    gcFireBand(const gcFireBand&) = delete;
    gcFireBand& operator=(const gcFireBand&) = delete;

    // distance in metres (FLT_MAX: all), period in seconds; false (logged by the list) when
    // pool has no room for capacity entries.
    bool Create(float distance, float periodSeconds, int capacity, int maxPerFrame, cMemPool* pool)
    {
        m_fDistSq = distance * distance;
        m_tPeriod = cTimeValue::FromSeconds(periodSeconds);
        m_nMaxPerFrame = maxPerFrame;
        m_entries.SetNodePool(&m_nodePool);
        return m_nodePool.Create(capacity, pool);
    }

    // Null when the band is full.
    CIter Append(T* member) { return HasRoom() ? m_entries.AddTail(member) : nullptr; }
    void Erase(CIter entry) { m_entries.Remove(entry); }

    bool HasRoom() const { return GetCount() < GetCapacity(); }
    bool Reaches(float distSq) const { return m_fDistSq > distSq; }
    CIter GetHead() const { return m_entries.GetHead(); }
    int GetCount() const { return m_entries.GetCount(); }
    int GetPeak() const { return m_entries.GetMaxCount(); }
    int GetCapacity() const { return m_nodePool.GetCapacity(); }
    float GetDistance() const { return std::sqrt(m_fDistSq); }
    cTimeValue GetPeriod() const { return m_tPeriod; }
    // The members one frame of seconds visits: one more than the share of the period, at
    // most the band's limit; none for a zero frame time.
    int GetVisitsPerFrame(float seconds) const
    {
        const float period = m_tPeriod.GetSeconds();
        if (seconds <= 0.0f || period <= 0.0f) {
            return 0;
        }
        const int share = static_cast<int>(static_cast<float>(GetCount()) * seconds / period) + 1;
        return std::min(share, m_nMaxPerFrame);
    }

private:
    typename cEntries::cNodePool m_nodePool;
    cEntries m_entries;
    float m_fDistSq = 0.0f; // square metres: the band takes what lies within
    cTimeValue m_tPeriod;
    int m_nMaxPerFrame = 0;
};
