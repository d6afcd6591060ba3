#pragma once

// eSurface: a collision surface, the data object that collision shapes and model colliders
// name by handle. Only its kinds are made; they belong to the surface group of their map or
// game. Loaded on the loader thread, read on the main thread.

#include "cFoundation/object/cObject.h"

#include "cFoundation/object/cPropertyDesc.h"

// The property kind of references to surfaces.
inline constexpr cPropertyKind ePropertyKind_Surface = cPropertyKind(61);

class eSurface : public cReflected<eSurface, cObject> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "eSurface", .friendlyName = "Surface", .id = 57,
        .dataDirectory = "Surfaces", .fileExtension = "srf", .flags = 5, .isAbstract = true};

    explicit eSurface(cBase* owner) : cReflected(owner) {}
};

extern template class cReflected<eSurface, cObject>;
