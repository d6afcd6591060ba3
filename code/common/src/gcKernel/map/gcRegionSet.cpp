/*
 * Holds a pair of regions under a numeric id, with the stored form, the display name and the
 * membership tests for that pair. The tests ignore the order of the two regions and build on one
 * another, down to a comparison with both entries. IsRegionAllowed uses them to decide whether a
 * region may be chosen, asking the current map only when unknown regions are not accepted.
 */
#include "gcKernel/map/gcRegionSet.h"

#include "gcKernel/map/gcMap.h"
#include "gcKernel/map/gcRegion.h"

#include "cFoundation/object/cFieldTable.h"
#include "cFoundation/system/cLog.h"
#include "cFoundation/system/cRandom.h"
#include "cFoundation/text/cName.h"

#include <cstdio>

template class cReflected<gcRegionSet, cBase>;

void gcRegionSetId::Write(cWriteBlock& block) const
{
    block.Write(id);
}

void gcRegionSetId::Read(cReadBlock& block)
{
    block.Read(id);
}

// The lowest bit is forced on, so a new id is never 0: a random 6 becomes 7, and a 7 stays 7.
// Reading a stored set replaces it.
gcRegionSet::gcRegionSet(cBase* owner)
    : cReflected(owner)
    , m_nId(cIRand() | 1u)
{
}

const cFields& gcRegionSet::Fields()
{
    static const cFieldTable<2> s_fields("General", cBase::Properties(), {
        cProperty(cPropertyDesc::Accessors<&gcRegionSet::SetRegion, &gcRegionSet::GetRegion>(gcPropertyKind_RegionGUID,
            "Regions", "")
            .Accepts(gcRegion::Type())),
        cStoredForm<&gcRegionSet::WriteIdAndRegions, &gcRegionSet::ReadIdAndRegions>(),
    });
    return s_fields;
}

void gcRegionSet::WriteIdAndRegions(cWriteBlock& block) const
{
    block.Write(m_nId);
    block.Write(static_cast<uint32_t>(kNumRegions));
    for (const cGUIDT<gcRegion>& region : m_regions) {
        region.Write(block);
    }
}

bool gcRegionSet::ReadIdAndRegions(cReadBlock& block)
{
    uint32_t id = 0;
    uint32_t count = 0;
    block.Read(id);
    block.Read(count);
    // Checked before the loop, because a larger count would write past the local array.
    if (count > static_cast<uint32_t>(kNumRegions)) {
        cLogError_("gcRegionSet: a set of [%u] regions is refused; a set holds two.", count);
        return false;
    }
    // Regions are read into locals so that a refused block leaves the set unchanged. A count of 1
    // is accepted and resets the second region to a default GUID.
    cGUIDT<gcRegion> regions[kNumRegions];
    for (uint32_t i = 0; i < count; ++i) {
        regions[i].Read(block);
    }
    m_nId = id;
    m_regions[0] = regions[0];
    m_regions[1] = regions[1];
    return true;
}

// out holds at least two names and the separator (2 * cName::kTextSize + 2 characters).
void gcRegionSet::GetName(char* out) const
{
    if (out == nullptr) {
        return;
    }
    out[0] = '\0';
    int length = 0;
    for (const cGUIDT<gcRegion>& region : m_regions) {
        cName name;
        cObject::GetNameFromGUID(region, gcRegion::Type(), false, false, &name);
        // The separator depends on the text so far, not on the index. "Dock" gives length 4, then
        // ", Yard" is written from there and makes 10; an empty first name leaves the second
        // without a comma.
        length += std::snprintf(out + length, cName::kTextSize + 2, length > 0 ? ", %s" : "%s", name.Get());
    }
}

bool gcRegionSet::HasRegion(const cGUIDT<gcRegion>& guid) const
{
    return HasRegion(m_regions, guid);
}

bool gcRegionSet::HasRegion(const cGUIDT<gcRegion>* pair, const cGUIDT<gcRegion>& guid)
{
    return pair[0] == guid || pair[1] == guid;
}

// True for the pair in either order: a set of A and B matches both A, B and B, A.
bool gcRegionSet::HasRegions(const cGUIDT<gcRegion>* pair) const
{
    return HasRegion(pair, m_regions[0]) && HasRegion(pair, m_regions[1]);
}

// A region already in the given set is refused first, even if unknown ones are allowed. Without
// allowUnknown the map must know the region, and with no map the answer is false.
bool gcRegionSet::IsRegionAllowed(const cGUIDT<gcRegion>& guid, bool allowUnknown, const gcRegionSet* set)
{
    if (set != nullptr && set->HasRegion(guid)) {
        return false;
    }
    if (allowUnknown) {
        return true;
    }
    const gcMap* const map = gcMap::Get();
    return map != nullptr && map->HasRegion(guid);
}
