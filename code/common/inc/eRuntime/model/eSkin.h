#pragma once

// eSkin: an appearance variant of an animated model: the material sets that may dress the
// mesh's material slots and the surface sets that may give its colliders their physical
// surfaces; the model picks one of each by index. Holds handles only: the sets belong to
// their groups. One thread at a time (the loader or the main thread).

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cHandle.h"
#include "cFoundation/object/cObject.h"

class eModelMtlSet;
class eSurfaceSet;

class eSkin : public cReflected<eSkin, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSkin", .friendlyName = "Skin", .id = 69,
        .dataDirectory = "Skins", .fileExtension = "skn", .flags = cType::kFlag_External};
    static constexpr unsigned int kVersion = 1; // of the skin's own block

    using cMaterialSetArray = cArray<cHandleT<eModelMtlSet>>;
    using cSurfaceSetArray = cArray<cHandleT<eSurfaceSet>>;

    explicit eSkin(cBase* owner) : cReflected(owner) {}

    static const cFields& Fields();

    // An element may be empty or not resolve.
    cMaterialSetArray& GetMaterialSets() { return m_materialSets; }
    const cMaterialSetArray& GetMaterialSets() const { return m_materialSets; }
    cSurfaceSetArray& GetSurfaceSets() { return m_surfaceSets; }
    const cSurfaceSetArray& GetSurfaceSets() const { return m_surfaceSets; }

    // Stored: the two handle arrays, material sets first, each as its count and its
    // handles. Version 1 only; another, or a count the block cannot hold, is skipped and
    // gives false, the latter with both arrays emptied.

private:
    void WriteSets(cWriteBlock& block) const;
    bool ReadSets(cReadBlock& block);

    cMaterialSetArray m_materialSets;
    cSurfaceSetArray m_surfaceSets;
};

extern template class cReflected<eSkin, cObject>;
