/*
 * Holds the geoms that a swept test must pass over, in a fixed array filled by AddIgnoreGeom and
 * read by both IsIgnored and AddIgnoreEntries.
 */
#include "eRuntime/collision/query/eSweptTest.h"

#include "eRuntime/collision/query/eCollisionIgnore.h"
#include "eRuntime/collision/query/eCollisionQuery.h"
#include "eRuntime/geom/eDynamicGeom.h"

void eSweptTest::AddIgnoreGeom(const eDynamicGeom* geom)
{
    // A geom offered once the array is full is not stored.
    if (m_nIgnoreCount < kMaxIgnoreGeoms) {
        m_ignoreGeoms[m_nIgnoreCount++] = geom;
    }
}

bool eSweptTest::IsIgnored(const eDynamicGeom* geom, bool includeAttached) const
{
    // Without includeAttached just geom itself is compared; with it the walk climbs the parents,
    // so ignoring a carrier also ignores what hangs from it.
    for (const eDynamicGeom* candidate = geom; candidate != nullptr;
         candidate = includeAttached ? candidate->GetParent() : nullptr) {
        for (int i = 0; i < m_nIgnoreCount; ++i) {
            if (m_ignoreGeoms[i] == candidate) {
                return true;
            }
        }
    }
    return false;
}

void eSweptTest::AddIgnoreEntries(eCollisionIgnore* ignore) const
{
    for (int i = 0; i < m_nIgnoreCount; ++i) {
        ignore->AddIgnore(m_ignoreGeoms[i], -1, true);
    }
}

unsigned int eSweptTest::GetSoftFlag() const { return m_bIgnoreSoft ? eCollisionQuery::kQuerySkipSoft : 0u; }
