/*
 * Decides whether a query skips a geometry, from a fixed list that takes no more entries once
 * full. An entry covers its geometry alone or, with includeAttached, whatever hangs below it in
 * the parent chain too.
 */
#include "eRuntime/collision/query/eCollisionIgnore.h"

#include "eRuntime/geom/eDynamicGeom.h"

void eCollisionIgnore::AddIgnore(const eGeom* geom, int collider, bool includeAttached)
{
    if (m_nCount < kMaxEntries) {
        m_entries[m_nCount++] = Entry {geom, collider, includeAttached};
    }
}

// Attachment chains are dynamic geometry only; any other kind is its own root.
bool eCollisionIgnore::Matches(const Entry& entry, const eGeom* geom)
{
    if (entry.geom == geom) {
        return true;
    }
    if (!entry.includeAttached || geom == nullptr || !geom->IsA(eDynamicGeom::Type())) {
        return false;
    }
    for (const eDynamicGeom* parent = static_cast<const eDynamicGeom*>(geom)->GetParent(); parent != nullptr;
         parent = parent->GetParent()) {
        if (parent == entry.geom) {
            return true;
        }
    }
    return false;
}

bool eCollisionIgnore::IsIgnored(const eGeom* geom, int* outCollider) const
{
    if (outCollider != nullptr) {
        *outCollider = -1;
    }
    for (int i = 0; i < m_nCount; ++i) {
        const Entry& entry = m_entries[i];
        if (!Matches(entry, geom)) {
            continue;
        }
        // Only an entry with includeAttached and a collider gives a partial ignore: the result is
        // false and the caller must skip that collider itself. The first matching entry decides,
        // so later ones are not consulted.
        if (!entry.includeAttached || entry.collider == -1 || outCollider == nullptr) {
            return true;
        }
        *outCollider = entry.collider;
        return false;
    }
    return false;
}
