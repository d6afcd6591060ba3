#pragma once

// gcRegionSet: a pair of streamed regions meant to be loaded together, named by a random odd
// id given at construction. A foreground load puts region i into slot i; a streamed load puts
// the new regions into the slots it frees. Owned by its gcRegionSetGroup; main thread only.
// gcRegionSetId is the 32-bit id by which a map names one set ("Initial Region Set").

#include "cFoundation/object/cReflected.h"
#include "cFoundation/object/cPropertyDesc.h"
#include "cFoundation/system/cGUID.h"

#include <cstdint>

class cReadBlock;
class cWriteBlock;
class gcRegion;

// The property kinds of a region's GUID and of a region set's id (the editor's pickers).
inline constexpr cPropertyKind gcPropertyKind_RegionGUID = static_cast<cPropertyKind>(180);
inline constexpr cPropertyKind gcPropertyKind_RegionSetId = static_cast<cPropertyKind>(181);

struct gcRegionSetId {
    uint32_t id = 0; // 0: no set

    operator unsigned int() const { return id; }
    void Write(cWriteBlock& block) const;
    void Read(cReadBlock& block);
};

class gcRegionSet : public cReflected<gcRegionSet, cBase> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcRegionSet", .friendlyName = "Region Set", .id = 254};
    static constexpr unsigned int kVersion = 2; // of the stored block, the only one read
    static constexpr int kNumRegions = 2;

    explicit gcRegionSet(cBase* owner);

    // The block: the base's, then the id, the count (2) and the region GUIDs.
    static const cFields& Fields();

    // The names of the two regions, ", " between them.
    void GetName(char* out) const override;

    uint32_t GetId() const { return m_nId; }
    const cGUIDT<gcRegion>& GetRegion(int index) const { return m_regions[index & 1]; }
    const cGUIDT<gcRegion>* GetRegions() const { return m_regions; }
    void SetRegion(int index, cGUIDT<gcRegion> guid) { m_regions[index & 1] = guid; }

    bool HasRegion(const cGUIDT<gcRegion>& guid) const;
    // Either GUID of pair is guid.
    static bool HasRegion(const cGUIDT<gcRegion>* pair, const cGUIDT<gcRegion>& guid);
    // Both of this set's GUIDs occur in pair.
    bool HasRegions(const cGUIDT<gcRegion>* pair) const;
    // The editor's check of a region picked for set: not in set yet, and unless allowUnknown
    // (picking from the region files) a region the current map knows.
    static bool IsRegionAllowed(const cGUIDT<gcRegion>& guid, bool allowUnknown, const gcRegionSet* set);

private:
    // The id, the count and the GUIDs, taken whole: a count above two fails the read and
    // leaves the set as it was.
    void WriteIdAndRegions(cWriteBlock& block) const;
    bool ReadIdAndRegions(cReadBlock& block);

    cGUIDT<gcRegion> m_regions[kNumRegions]; // "Regions"
    uint32_t m_nId; // random and odd; copied by assignment
};

extern template class cReflected<gcRegionSet, cBase>;
