#pragma once

// eGeomMtlSet: the material set whose elements are geometry materials, one per mesh
// material slot. Holds handles only, as eMaterialSet. One thread at a time.

#include "eRuntime/render/material/eMaterialSet.h"

#include <cstdint>

class eGeomMtlSet : public cReflected<eGeomMtlSet, eMaterialSet> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eGeomMtlSet", .friendlyName = "Geom Material Set", .id = 36,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the set's own block

    explicit eGeomMtlSet(cBase* owner) : cReflected(owner) {}

    // The cull-flags bytes, bit 64 included, of every element that resolves and of each of
    // its multipass materials that does, ORed together: the passes the mesh takes part in.
    uint8_t GetGCFlags() const;

};

extern template class cReflected<eGeomMtlSet, eMaterialSet>;
