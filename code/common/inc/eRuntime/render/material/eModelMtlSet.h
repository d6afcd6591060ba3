#pragma once

// eModelMtlSet: a model's list of model materials, one per mesh material slot, in slot
// order. Holds handles only, as eMaterialSet. One thread at a time.

#include "eRuntime/render/material/eGeomMtlSet.h"

class eModelMtlSet : public cReflected<eModelMtlSet, eGeomMtlSet> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eModelMtlSet", .friendlyName = "Model Material Set", .id = 37};
    static constexpr unsigned int kVersion = 1; // of the set's own block, the only one read

    explicit eModelMtlSet(cBase* owner) : cReflected(owner) {}

    // "General" (after cNamed's): "Materials", the handles, model materials only.
    static const cFields& Fields();
};

extern template class cReflected<eModelMtlSet, eGeomMtlSet>;
