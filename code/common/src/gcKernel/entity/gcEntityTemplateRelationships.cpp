/*
 * Looks up and edits an entity template's default relationship values, kept as one row of handles
 * for each relationship set. Scripts reach a value by enumeration and entry, while the property
 * list sees all rows joined into one flat list; the functions here convert between the two. Reset
 * must have sized the rows, as none of these functions adds one.
 */
#include "gcKernel/entity/gcEntityTemplate.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/text/cString.h"

#include <algorithm>

int gcEntityTemplate::CountRelationshipValues(const cArray<cArray<cHandle>>& lists)
{
    int count = 0;
    for (int i = 0; i < lists.GetSize(); ++i) {
        count += lists[i].GetSize();
    }
    return count;
}

// Turns a flat index into a row and a place in it by taking off the length of each row passed.
// With rows of 3, 0 and 2 values, index 4 leaves 1 after the first row, passes the empty one and
// ends at set 2, entry 1. Index 5 is beyond the last value and gives false, with the outputs
// untouched.
bool gcEntityTemplate::FindRelationshipValue(const cArray<cArray<cHandle>>& lists, int flatIndex, int& outSet,
                                             int& outEntry)
{
    if (flatIndex < 0) {
        return false;
    }
    int rest = flatIndex;
    for (int set = 0; set < lists.GetSize(); ++set) {
        if (rest < lists[set].GetSize()) {
            outSet = set;
            outEntry = rest;
            return true;
        }
        rest -= lists[set].GetSize();
    }
    return false;
}

int gcEntityTemplate::FindRelationshipSetIndex(const cHandleT<gcEnumeration>& enumeration) const
{
    for (int i = 0; i < m_relationshipSets.GetSize(); ++i) {
        if (m_relationshipSets[i] == enumeration) {
            return i;
        }
    }
    return -1;
}

void gcEntityTemplate::FindRelationshipSet(const gcEnumEntryRef& key, bool /*report*/, int* outSet,
                                           int* outEntry) const
{
    *outSet = FindRelationshipSetIndex(key.handle);
    const gcEnumeration* const enumeration = key.handle.Get();
    // The set and the entry are judged separately: a known set with an invalid entry gives its
    // index together with -1, so callers have to test both.
    const bool valid = *outSet >= 0 && enumeration != nullptr && enumeration->IsValid(key.sub, 0);
    *outEntry = valid ? key.sub.GetIndex() : -1;
}

cObject* gcEntityTemplate::GetRelationship(const gcEnumEntryRef& key) const
{
    int set = -1;
    int entry = -1;
    FindRelationshipSet(key, false, &set, &entry);
    return GetRelationship(set, entry);
}

cObject* gcEntityTemplate::GetRelationship(int set, int entry) const
{
    // The row can be missing although the set exists, because Reset drops all rows when default
    // relationships are switched off.
    if (set < 0 || entry < 0 || set >= m_relationships.GetSize() || entry >= m_relationships[set].GetSize()) {
        return nullptr;
    }
    return m_relationships[set][entry].Get();
}

int gcEntityTemplate::GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max, cObject** out) const
{
    // Copies up to max values to out, which needs room for that many. Entries without an object
    // are written as null, so positions match the enumeration's entries.
    const int set = FindRelationshipSetIndex(enumeration);
    if (set < 0) {
        return 0;
    }
    const int length = set < m_relationships.GetSize() ? m_relationships[set].GetSize() : 0;
    // A negative max reads as none: the count is never below 0.
    const int count = std::max(0, std::min(length, max));
    for (int i = 0; i < count; ++i) {
        out[i] = m_relationships[set][i].Get();
    }
    return count;
}

int gcEntityTemplate::GetNumRelationships() const
{
    return CountRelationshipValues(m_relationships);
}

bool gcEntityTemplate::GetRelationshipArrayIndex(int flatIndex, int& outSet, int& outEntry) const
{
    return FindRelationshipValue(m_relationships, flatIndex, outSet, outEntry);
}

cHandle gcEntityTemplate::GetRelationshipData(int flatIndex) const
{
    int set = -1;
    int entry = -1;
    if (!GetRelationshipArrayIndex(flatIndex, set, entry)) {
        return cHandle();
    }
    return cHandle(m_relationships[set][entry].Get());
}

void gcEntityTemplate::SetRelationshipData(int flatIndex, const cHandle& value)
{
    int set = -1;
    int entry = -1;
    // An index outside the list is ignored; the number of values follows from the sets and cannot
    // be changed here.
    if (GetRelationshipArrayIndex(flatIndex, set, entry)) {
        m_relationships[set][entry] = value;
    }
}

bool gcEntityTemplate::FindRelationshipNamePlace(int flatIndex, const gcEnumeration** outEnumeration, int* outSet,
                                                 int* outEntry) const
{
    // The same walk as FindRelationshipValue, but over the enumerations' sizes instead of the
    // stored rows. Names and values line up only while each row has the size of its enumeration. A
    // missing enumeration takes up no index.
    if (flatIndex < 0) {
        return false;
    }
    int rest = flatIndex;
    for (int set = 0; set < m_relationshipSets.GetSize(); ++set) {
        const gcEnumeration* const enumeration = m_relationshipSets[set].Get();
        if (enumeration == nullptr) {
            continue;
        }
        if (rest < enumeration->GetSize()) {
            *outEnumeration = enumeration;
            *outSet = set;
            *outEntry = rest;
            return true;
        }
        rest -= enumeration->GetSize();
    }
    return false;
}

void gcEntityTemplate::GetRelationshipName(int flatIndex, char* out) const
{
    const gcEnumeration* enumeration = nullptr;
    int set = -1;
    int entry = -1;
    // Without a matching entry out is left as it was, so the caller should have it initialised. It
    // must hold kLabelSize characters; a label reads like "Set.Entry".
    if (!FindRelationshipNamePlace(flatIndex, &enumeration, &set, &entry)) {
        return;
    }
    char entryName[gcEnumeration::kEntryNameSize] = "";
    enumeration->GetEntryName(entry, entryName);
    cStrFormat(out, cPropertyListParams::kLabelSize, "%s.%s", enumeration->GetName(), entryName);
}
