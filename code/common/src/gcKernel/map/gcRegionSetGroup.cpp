/*
 * Keeps a list of region sets and offers lookups over it by index, by id and by region pair. Slots
 * may be empty, so the searches test each entry for null before using it. The group also passes
 * work on to the current map: clearing the saved state of its regions, and announcing that a set
 * was edited. Without a map those two calls do nothing.
 */
#include "gcKernel/map/gcRegionSetGroup.h"

#include "gcKernel/map/gcMap.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/text/cString.h"

template class cReflected<gcRegionSetGroup, cNamed>;

const cFields& gcRegionSetGroup::Fields()
{
    using T = gcRegionSetGroup;
    static const cFieldTable<1> s_fields("General", cNamed::Properties(), {
        cField<&T::m_regionSets>(cPropertyDesc::ListAccessors<&T::SetRegionSetAt, &T::GetRegionSet,
            &T::GetNumRegionSets>(cPropertyKind_SubObject, "Region Sets", "Region sets", kMaxRegionSets)
            .Accepts(gcRegionSet::Type())
            .ElementLabels<&T::GetRegionSetNameByIndex>()
            .OnChanged<&T::OnRegionSetChanged>()),
    });
    return s_fields;
}

gcRegionSet* gcRegionSetGroup::GetRegionSet(int index) const
{
    if (index < 0 || index >= m_regionSets.GetSize()) {
        return nullptr;
    }
    return const_cast<gcRegionSet*>(m_regionSets.Get(index));
}

// The old set is taken out before the new one goes in, and is returned to the caller. Null means
// either that the slot was empty or that the index was out of range, and in the second case the
// new set is not stored.
gcRegionSet* gcRegionSetGroup::ReplaceRegionSet(int index, gcRegionSet* set)
{
    if (index < 0 || index >= m_regionSets.GetSize()) {
        return nullptr;
    }
    gcRegionSet* const old = m_regionSets.Take(index);
    m_regionSets.Set(index, set);
    return old;
}

// Returns the first match, or -1 if no set has the id.
int gcRegionSetGroup::FindRegionSet(unsigned int id) const
{
    for (int i = 0; i < m_regionSets.GetSize(); ++i) {
        if (const gcRegionSet* const set = m_regionSets.Get(i); set != nullptr && set->GetId() == id) {
            return i;
        }
    }
    return -1;
}

int gcRegionSetGroup::FindRegionSet(const cGUIDT<gcRegion>* pair) const
{
    for (int i = 0; i < m_regionSets.GetSize(); ++i) {
        if (const gcRegionSet* const set = m_regionSets.Get(i); set != nullptr && set->HasRegions(pair)) {
            return i;
        }
    }
    return -1;
}

bool gcRegionSetGroup::HasRegion(const cGUIDT<gcRegion>& guid) const
{
    for (int i = 0; i < m_regionSets.GetSize(); ++i) {
        if (const gcRegionSet* const set = m_regionSets.Get(i); set != nullptr && set->HasRegion(guid)) {
            return true;
        }
    }
    return false;
}

// Appends to the list instead of starting it, so a caller can pass the same list and count through
// several groups. With the list holding A, a set of A and B adds only B and raises count from 1 to
// 2.
void gcRegionSetGroup::FillRegionList(cGUIDT<gcRegion>* list, int& count, int max) const
{
    for (int i = 0; i < m_regionSets.GetSize(); ++i) {
        const gcRegionSet* const set = m_regionSets.Get(i);
        for (int r = 0; set != nullptr && r < gcRegionSet::kNumRegions; ++r) {
            const cGUIDT<gcRegion>& region = set->GetRegion(r);
            // An invalid region counts as already listed, which keeps it out of the result.
            bool listed = !region.IsValid();
            for (int k = 0; k < count && !listed; ++k) {
                listed = list[k] == region;
            }
            // Once count reaches max, further regions are dropped without a sign to the caller.
            if (!listed && count < max) {
                list[count++] = region;
            }
        }
    }
}

void gcRegionSetGroup::ClearRegionSetState(int set) const
{
    gcMap* const map = gcMap::Get();
    if (map == nullptr) {
        return;
    }
    // A negative index selects the whole list, while 2 gives the range from 2 up to but not
    // including 3. An index past the end is caught by GetRegionSet, which returns null.
    const int first = set < 0 ? 0 : set;
    const int end = set < 0 ? m_regionSets.GetSize() : set + 1;
    for (int i = first; i < end; ++i) {
        const gcRegionSet* const regionSet = GetRegionSet(i);
        for (int r = 0; regionSet != nullptr && r < gcRegionSet::kNumRegions; ++r) {
            map->ClearRegionState(regionSet->GetRegion(r));
        }
    }
}

void gcRegionSetGroup::GetRegionSetNameByIndex(int index, char* out) const
{
    if (const gcRegionSet* const set = GetRegionSet(index)) {
        set->GetName(out);
    } else {
        // The size of 4 covers the three characters and the terminator.
        cStrCopy(out, "???", 4);
    }
}

void gcRegionSetGroup::OnRegionSetChanged()
{
    if (gcMap* const map = gcMap::Get()) {
        map->OnRegionSetChanged();
    }
}
