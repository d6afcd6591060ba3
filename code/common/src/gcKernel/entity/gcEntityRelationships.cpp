/*
 * Keeps an entity's relationships, objects stored under enumeration entries, as overrides of its
 * template's defaults. Each set has one handle per entry; a read takes the entity's own handle
 * first and falls back to the template when that resolves to nothing. The sets take their shape
 * from the template at a reset, so lookups check bounds in case the two have drifted apart. A flat
 * index numbers the values for property lists, and a separate compact list holds the handles that
 * are set.
 */
#include "gcKernel/entity/gcEntity.h"

#include "gcKernel/entity/gcEntityTemplate.h"

#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/text/cString.h"

#include <algorithm>

namespace {

constexpr const char* kNoTemplateText = "???";

} // namespace

bool gcEntity::HasRelationshipSet(const cHandleT<gcEnumeration>& enumeration) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr && entityTemplate->HasRelationshipSet(enumeration);
}

void gcEntity::FindRelationshipSet(const gcEnumEntryRef& key, bool report, int* outSet, int* outEntry) const
{
    if (const gcEntityTemplate* const entityTemplate = GetTemplate()) {
        entityTemplate->FindRelationshipSet(key, report, outSet, outEntry);
        return;
    }
    *outSet = -1;
    *outEntry = -1;
}

cObject* gcEntity::GetRelationship(const gcEnumEntryRef& key) const
{
    int set = -1;
    int entry = -1;
    FindRelationshipSet(key, false, &set, &entry);
    // When the key is not found both indices stay negative and the call returns null.
    return GetRelationship(set, entry);
}

cObject* gcEntity::GetOwnRelationship(int set, int entry) const
{
    // The lists have the template's shape after a reset; a place outside them (a template
    // changed since) has no own value.
    if (set < 0 || entry < 0 || set >= m_relationshipSets.GetSize() || entry >= m_relationshipSets[set].GetSize()) {
        return nullptr;
    }
    return m_relationshipSets[set][entry].Get();
}

cObject* gcEntity::GetRelationship(int set, int entry) const
{
    if (set < 0 || entry < 0) {
        return nullptr;
    }
    // The own value wins. One whose object no longer resolves counts as absent, so the template's
    // default shows again.
    if (cObject* const own = GetOwnRelationship(set, entry)) {
        return own;
    }
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    return entityTemplate != nullptr ? entityTemplate->GetRelationship(set, entry) : nullptr;
}

// Stores an own value and leaves the template alone. A key without a place in the entity's sets is
// ignored.
void gcEntity::SetRelationship(const gcEnumEntryRef& key, cObject* value)
{
    int set = -1;
    int entry = -1;
    FindRelationshipSet(key, false, &set, &entry);
    if (entry < 0 || set >= m_relationshipSets.GetSize() || entry >= m_relationshipSets[set].GetSize()) {
        return;
    }
    m_relationshipSets[set][entry] = cHandle(value);
}

// Writes the effective values of one set to out and returns how many were written. The array must
// have room for max pointers, and single results may be null. A set of 5 with max 3 writes the
// first 3.
int gcEntity::GetRelationships(const cHandleT<gcEnumeration>& enumeration, int max, cObject** out) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    const int set = entityTemplate != nullptr ? entityTemplate->FindRelationshipSetIndex(enumeration) : -1;
    if (set < 0) {
        return 0;
    }
    const int length = set < m_relationshipSets.GetSize() ? m_relationshipSets[set].GetSize() : 0;
    // A negative max reads as none: the count is never below 0.
    const int count = std::max(0, std::min(length, max));
    for (int i = 0; i < count; ++i) {
        cObject* const own = m_relationshipSets[set][i].Get();
        out[i] = own != nullptr ? own : entityTemplate->GetRelationship(set, i);
    }
    return count;
}

int gcEntity::GetNumRelationships() const
{
    return gcEntityTemplate::CountRelationshipValues(m_relationshipSets);
}

bool gcEntity::GetRelationshipArrayIndex(int flatIndex, int& outSet, int& outEntry) const
{
    return gcEntityTemplate::FindRelationshipValue(m_relationshipSets, flatIndex, outSet, outEntry);
}

// Returns the effective value, so an entry without an own value shows the template's default,
// whereas SetRelationshipData writes the own value.
cHandle gcEntity::GetRelationshipData(int flatIndex) const
{
    int set = -1;
    int entry = -1;
    if (!GetRelationshipArrayIndex(flatIndex, set, entry)) {
        return cHandle();
    }
    return cHandle(GetRelationship(set, entry));
}

void gcEntity::SetRelationshipData(int flatIndex, const cHandle& value)
{
    int set = -1;
    int entry = -1;
    if (GetRelationshipArrayIndex(flatIndex, set, entry)) {
        m_relationshipSets[set][entry] = value;
    }
}

void gcEntity::GetRelationshipName(int flatIndex, char* out) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    if (entityTemplate == nullptr) {
        cStrFormat(out, cPropertyListParams::kLabelSize, "%s", kNoTemplateText);
        return;
    }
    const gcEnumeration* enumeration = nullptr;
    int set = -1;
    int entry = -1;
    // An index that names no place leaves the output text as it was, so the caller has to
    // initialise it.
    if (!entityTemplate->FindRelationshipNamePlace(flatIndex, &enumeration, &set, &entry)) {
        return;
    }
    // An asterisk marks an own value that hides a default of the template. An own value where the
    // template has none goes unmarked.
    const bool overridesDefault =
        GetOwnRelationship(set, entry) != nullptr && entityTemplate->GetRelationship(set, entry) != nullptr;
    char entryName[gcEnumeration::kEntryNameSize] = "";
    enumeration->GetEntryName(entry, entryName);
    cStrFormat(out, cPropertyListParams::kLabelSize, "%s%s.%s", overridesDefault ? "*" : "", enumeration->GetName(),
        entryName);
}

void gcEntity::GetRelationshipEnumNameByParts(int flatIndex, char* enumName, char* entryName) const
{
    const gcEntityTemplate* const entityTemplate = GetTemplate();
    if (entityTemplate == nullptr) {
        cStrFormat(enumName, gcEnumeration::kEntryNameSize, "%s", kNoTemplateText);
        cStrFormat(entryName, gcEnumeration::kEntryNameSize, "%s", kNoTemplateText);
        return;
    }
    const gcEnumeration* enumeration = nullptr;
    int set = -1;
    int entry = -1;
    if (!entityTemplate->FindRelationshipNamePlace(flatIndex, &enumeration, &set, &entry)) {
        return;
    }
    cStrFormat(enumName, gcEnumeration::kEntryNameSize, "%s", enumeration->GetName());
    enumeration->GetEntryName(entry, entryName);
}

void gcEntity::ResetRelationships(const gcEntityTemplate& entityTemplate)
{
    // With a template that failed to load the sets stay as they are, so the entity's own values
    // are not thrown away.
    if (entityTemplate.DidLoadFail()) {
        return;
    }
    const cArray<cHandleT<gcEnumeration>>& sets = entityTemplate.GetRelationshipSets();
    m_relationshipSets.SetSize(sets.GetSize(), cArray<cHandle>());
    for (int set = 0; set < m_relationshipSets.GetSize(); ++set) {
        const gcEnumeration* const enumeration = sets[set].Get();
        // Without its enumeration the proper length of a set is unknown, so the set is left as it
        // is.
        if (enumeration == nullptr || enumeration->DidLoadFail()) {
            continue;
        }
        cArray<cHandle>& values = m_relationshipSets[set];
        values.SetSize(enumeration->GetSize(), cHandle());
        // An own value stays only where it names an object other than the default: one
        // equal to the default, or naming nothing where there is no default, goes.
        for (int entry = 0; entry < values.GetSize(); ++entry) {
            if (values[entry].Get() == entityTemplate.GetRelationship(set, entry)) {
                values[entry].Empty();
            }
        }
    }
}

// Counts the set handles first and then copies them in set and entry order. The list is a copy:
// later changes to the sets show in it after the next rebuild.
void gcEntity::RebuildRelationshipList()
{
    int count = 0;
    for (int set = 0; set < m_relationshipSets.GetSize(); ++set) {
        for (int entry = 0; entry < m_relationshipSets[set].GetSize(); ++entry) {
            // The handle itself is compared, not the object it leads to, so a handle that does not
            // resolve at the moment is still listed.
            count += m_relationshipSets[set][entry] != cHandle() ? 1 : 0;
        }
    }
    m_relationships.SetSize(count, cHandle());
    int next = 0;
    for (int set = 0; set < m_relationshipSets.GetSize(); ++set) {
        const cArray<cHandle>& values = m_relationshipSets[set];
        for (int entry = 0; entry < values.GetSize() && next < m_relationships.GetSize(); ++entry) {
            if (values[entry] != cHandle()) {
                m_relationships[next++] = values[entry];
            }
        }
    }
}
