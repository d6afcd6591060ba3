#pragma once

// eSurfaceSet: a named, stored list of surface handles; a model's collider with surface
// index i takes element i. Holds handles only: the surfaces belong to their groups. One
// thread at a time (the loader or the main thread).

#include "eRuntime/collision/eSurface.h"

#include "cFoundation/container/cArray.h"

// The property kind of references to surface sets.
inline constexpr cPropertyKind ePropertyKind_SurfaceSet = cPropertyKind(62);

class eSurfaceSet : public cReflected<eSurfaceSet, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSurfaceSet", .friendlyName = "Surface Set", .id = 59,
        .dataDirectory = "SurfaceSets", .fileExtension = "ss", .flags = 5};
    static constexpr unsigned int kVersion = 1; // of the set's own block, the only one read

    using cSurfaceArray = cArray<cHandleT<eSurface>>;

    explicit eSurfaceSet(cBase* owner) : cReflected(owner) {}

    // "General" (after cNamed's): "Surfaces".
    static const cPropertyGroup* Properties();

    // Elements may be empty or not resolve.
    cSurfaceArray& GetSurfaces() { return m_surfaces; }
    const cSurfaceArray& GetSurfaces() const { return m_surfaces; }

    // The count, then each handle in its stored form.
    void Write(cFile& file) const override;
    // Version 1 only; another, or a count the block cannot hold, is skipped and gives false.
    bool Read(cFile& file, cMemPool* pool) override;
    // The object's own visit, then each surface by rising index.
    void VisitReferences(unsigned int mask, cBase* referrer, cVisitFunc visit, void* context,
                         unsigned int flags) override;

private:
    cSurfaceArray m_surfaces;
};

extern template class cReflected<eSurfaceSet, cObject>;
