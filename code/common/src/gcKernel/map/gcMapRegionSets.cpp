// The map's region sets: finding sets and regions, the region list and a region's index in
// it (gcMap.h).

#include "gcKernel/map/gcMap.h"

#include "gcKernel/map/gcRegionSetGroup.h"

#include "cFoundation/text/cString.h"

#include <cstdio>

// Finds region sets and regions across the map's groups and gives each listed region a number. A
// set is addressed by a group and set index, which FindRegionSet works out from an id or a region
// pair and GetRegionSet turns into the set. FillRegionList joins the groups' regions into one list
// in group order; GetRegionIndex is a position in that list. Captured region states and network
// state bits are keyed by that position, so changing the groups can shift what an index means.
// Null groups are skipped in the searches.
gcRegionSetGroup* gcMap::GetRegionSetGroup(int group) const
{
    if (group < 0 || group >= m_regionSetGroups.GetSize()) {
        return nullptr;
    }
    return const_cast<gcRegionSetGroup*>(m_regionSetGroups.Get(group));
}

gcRegionSet* gcMap::GetRegionSet(int group, int set) const
{
    const gcRegionSetGroup* const sets = GetRegionSetGroup(group);
    return sets != nullptr ? sets->GetRegionSet(set) : nullptr;
}

void gcMap::AddRegionSetGroup(gcRegionSetGroup* group)
{
    m_regionSetGroups.Add(group);
}

// On failure group and set are left as they were, so callers preset them or test the result first.
bool gcMap::FindRegionSet(unsigned int id, int* group, int* set) const
{
    for (int g = 0; g < m_regionSetGroups.GetSize(); ++g) {
        const gcRegionSetGroup* const sets = m_regionSetGroups.Get(g);
        if (const int found = sets != nullptr ? sets->FindRegionSet(id) : -1; found >= 0) {
            *group = g;
            *set = found;
            return true;
        }
    }
    return false;
}

bool gcMap::FindRegionSet(const cGUIDT<gcRegion>* pair, int* group, int* set) const
{
    for (int g = 0; g < m_regionSetGroups.GetSize(); ++g) {
        const gcRegionSetGroup* const sets = m_regionSetGroups.Get(g);
        if (const int found = sets != nullptr ? sets->FindRegionSet(pair) : -1; found >= 0) {
            *group = g;
            *set = found;
            return true;
        }
    }
    return false;
}

bool gcMap::HasRegion(const cGUIDT<gcRegion>& guid) const
{
    for (int g = 0; g < m_regionSetGroups.GetSize(); ++g) {
        if (const gcRegionSetGroup* const sets = m_regionSetGroups.Get(g); sets != nullptr && sets->HasRegion(guid)) {
            return true;
        }
    }
    return false;
}

void gcMap::GetRegionSetName(unsigned int id, char* out) const
{
    int group = -1;
    int set = -1;
    if (!FindRegionSet(id, &group, &set)) {
        cStrCopy(out, "???", 4);
        return;
    }
    char groupName[cName::kTextSize] = {};
    m_regionSetGroups.Get(group)->GetName(groupName);
    char setName[2 * cName::kTextSize + 2] = "???";
    GetRegionSet(group, set)->GetName(setName);
    std::snprintf(out, 256, "%s: %s", groupName, setName);
}

int gcMap::FillRegionList(cGUIDT<gcRegion>* list, int max) const
{
    int count = 0;
    for (int g = 0; g < m_regionSetGroups.GetSize(); ++g) {
        if (const gcRegionSetGroup* const sets = m_regionSetGroups.Get(g)) {
            sets->FillRegionList(list, count, max);
        }
    }
    return count;
}

int gcMap::GetRegionIndex(const cGUIDT<gcRegion>& guid) const
{
    if (!guid.IsValid()) {
        return -1;
    }
    cGUIDT<gcRegion> regions[kMaxRegions];
    const int count = FillRegionList(regions, kMaxRegions);
    for (int i = 0; i < count; ++i) {
        // The first match counts: in a list A, B, C the index of B is 1.
        if (regions[i] == guid) {
            return i;
        }
    }
    return -1;
}

void gcMap::OnRegionSetChanged()
{
    int group = -1;
    int set = -1;
    // An initial set that no group holds any more is reset to 0, which stands for none.
    if (m_initialRegionSet != 0 && !FindRegionSet(m_initialRegionSet, &group, &set)) {
        m_initialRegionSet.id = 0;
    }
}
