#pragma once

// eMaterialSet: a named, stored list of material handles, one per material slot of the mesh
// that uses it; the geometry and sprite material sets derive from it. Holds handles only:
// the materials belong to their groups. One thread at a time (the loader or the main thread).

#include "cFoundation/container/cArray.h"
#include "cFoundation/object/cObject.h"

class eMaterial;

class eMaterialSet : public cReflected<eMaterialSet, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eMaterialSet", .friendlyName = "Material Set", .id = 35,
        .dataDirectory = "MaterialSets", .fileExtension = "ms", .flags = 5, .isAbstract = true};
    static constexpr unsigned int kVersion = 1; // of the set's own block

    using cMaterialArray = cArray<cHandleT<eMaterial>>;

    explicit eMaterialSet(cBase* owner) : cReflected(owner) {}

    // One element per material slot; an element may be empty or not resolve.
    cMaterialArray& GetMaterials() { return m_materials; }
    const cMaterialArray& GetMaterials() const { return m_materials; }

    // The count, then each handle in its stored form; the visit reaches each element by
    // rising index.
    static const cFields& Fields();

protected:
    // The kinds name it in their "Materials" record.
    cMaterialArray m_materials;
};

extern template class cReflected<eMaterialSet, cObject>;
