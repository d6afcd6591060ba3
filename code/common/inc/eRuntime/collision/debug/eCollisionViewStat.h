#pragma once

// eCollisionViewStat: one named count of the collision statistics (a test kind or a query
// kind), the entry of the collision window's statistics list. Ordered by name. A plain
// value held by the statistics set of eCollision; main thread only.

#include "cFoundation/text/cStr.h"

#include <cstdint>

class eCollisionViewStat {
public:
    eCollisionViewStat() = default;
    eCollisionViewStat(const char* name, int32_t value);

    const char* GetName() const { return m_name; }
    int32_t GetValue() const { return m_value; }

    // Names ascending (cStrCompare, case kept); equal names are the same statistic.
    bool operator<(const eCollisionViewStat& other) const;

private:
    friend class eCollision; // counts in place: the count is no part of the ordering
    cStr m_name; // the key
    mutable int32_t m_value = 0;
};
