#pragma once

// gcRegionSetGroup: a named list of region sets of a map ("Region Sets"), which it owns. The
// map holds its groups in "Region Set Groups" and finds sets, regions and its region list
// through them. Main thread only.

#include "gcKernel/map/gcRegionSet.h"

#include "cFoundation/container/cBaseArray.h"
#include "cFoundation/object/cNamed.h"

class gcRegionSetGroup : public cReflected<gcRegionSetGroup, cNamed> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRegionSetGroup", .friendlyName = "Region Set Group", .id = 275};
    // The named block, then the sets; version 1 only.
    static constexpr unsigned int kVersion = 1;
    static constexpr int kMaxRegionSets = 400; // entries the editor offers

    explicit gcRegionSetGroup(cBase* owner) : cReflected(owner) {}

    static const cFields& Fields();

    int GetNumRegionSets() const { return m_regionSets.GetSize(); }
    // Null outside the list.
    gcRegionSet* GetRegionSet(int index) const;
    // Puts set at index and hands the old one to the caller; null and no change outside the
    // list.
    gcRegionSet* ReplaceRegionSet(int index, gcRegionSet* set);
    // Appends set, owned by the group.
    void AddRegionSet(gcRegionSet* set) { m_regionSets.Add(set); }
    // The sets alone, as an older map's block stores those of its one group (the list's
    // count and each set as an embedded object); false when the list does not read.
    bool ReadRegionSets(cReadBlock& block) { return m_regionSets.Read(block); }
    // The index of the set with id, or of the first set both of whose GUIDs occur in pair;
    // -1 when none.
    int FindRegionSet(unsigned int id) const;
    int FindRegionSet(const cGUIDT<gcRegion>* pair) const;
    bool HasRegion(const cGUIDT<gcRegion>& guid) const;
    // Appends to list (count entries so far, at most max) every valid region GUID of the
    // sets, set by set, region 0 before 1, not yet in the list.
    void FillRegionList(cGUIDT<gcRegion>* list, int& count, int max) const;
    // Clears the current map's captured states of both regions of set, or of every set in
    // order for a negative set; nothing without a map or for a set out of range.
    void ClearRegionSetState(int set) const;
    // The set's name for the editor's list; "???" for an empty entry.
    void GetRegionSetNameByIndex(int index, char* out) const;

private:
    // The editor's replacement of the set at index; the old one is deleted.
    void SetRegionSetAt(int index, gcRegionSet* set) { m_regionSets.Set(index, set); }
    // The sets changed: the map forgets an "Initial Region Set" that no longer exists.
    void OnRegionSetChanged();

    cBaseArrayT<gcRegionSet> m_regionSets {this}; // "Region Sets"
};

extern template class cReflected<gcRegionSetGroup, cNamed>;
