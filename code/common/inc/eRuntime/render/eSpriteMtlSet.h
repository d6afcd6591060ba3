#pragma once

// eSpriteMtlSet: the material set whose elements are sprite materials. Holds handles only,
// as eMaterialSet, and stores what eMaterialSet stores. One thread at a time.

#include "eRuntime/render/material/eMaterialSet.h"

class eSpriteMtlSet : public cReflected<eSpriteMtlSet, eMaterialSet> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSpriteMtlSet", .friendlyName = "Sprite Material Set", .id = 41};

    explicit eSpriteMtlSet(cBase* owner) : cReflected(owner) {}

    // "General" (after cNamed's): "Materials", the handles, sprite materials only.
    static const cFields& Fields();
};

extern template class cReflected<eSpriteMtlSet, eMaterialSet>;
