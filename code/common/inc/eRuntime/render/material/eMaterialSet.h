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

    // The count, then each handle in its stored form.
    void Write(cFile& file) const override;
    // Version 1 only; another, or a count the block cannot hold, is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;
    // The object's own visit, then each element's by rising index.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

protected:
    // The kinds name it in their "Materials" record.
    cMaterialArray m_materials;
};

extern template class cReflected<eMaterialSet, cObject>;
