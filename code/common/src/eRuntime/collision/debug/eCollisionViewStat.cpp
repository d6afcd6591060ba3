/*
 * Pairs a name with a count and orders by name alone, so a set finds an entry whatever its count.
 */
#include "eRuntime/collision/debug/eCollisionViewStat.h"

#include "cFoundation/text/cString.h"

eCollisionViewStat::eCollisionViewStat(const char* name, int32_t value) : m_name("%s", name), m_value(value) {}

bool eCollisionViewStat::operator<(const eCollisionViewStat& other) const
{
    return cStrCompare(m_name, other.m_name, false) < 0;
}
