#pragma once

// eRayHit: the result record of a scene cast: how far along the cast, where, the surface
// normal, which primitive and collider of which geometry, and the surface hit. A plain
// value that points at, never owns, the geometry; any thread may use its own copies.

#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mVec3.h"

#include <limits>

class eGeom;
class eSurface;

struct eRayHit {
    float distance = std::numeric_limits<float>::max(); // from the cast's start, along the cast
    mVec3 position {0.0f, 0.0f, 0.0f}; // world position of the hit
    mVec3 normal {0.0f, 0.0f, 1.0f}; // world surface normal there
    int primitive = -1; // mesh leaf or heightmap tile; 0 for other colliders
    int collider = -1; // collider of a dynamic model; 0 for static geometry
    const eGeom* geom = nullptr; // not owned
    cHandleT<eSurface> surface;
};
