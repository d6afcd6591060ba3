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

    // "General" (after cNamed's): "Surfaces", stored as the count, then each handle in its
    // stored form (a count the block cannot hold fails the read), and visited by rising index.
    static const cFields& Fields();

    // Elements may be empty or not resolve.
    cSurfaceArray& GetSurfaces() { return m_surfaces; }
    const cSurfaceArray& GetSurfaces() const { return m_surfaces; }

private:
    cSurfaceArray m_surfaces;
};

extern template class cReflected<eSurfaceSet, cObject>;
