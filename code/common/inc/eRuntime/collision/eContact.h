#pragma once

// eContact: one contact of a swept or resting sphere with a shape, as the contact collector
// keeps it: world normal and point, time (or depth), what was hit and where on its
// triangle. A plain value that points at, never owns, what was hit; main thread only.

#include "mAlgebra/mTriangle.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cBase;
class eGeom;
class eSurface;

struct eContact {
    mVec3 normal; // world, unit
    mVec3 point; // world
    float time; // sweep time of the hit (swept), or penetration depth (embedded)
    cBase* owner; // the owner of the hit geometry
    const eSurface* surface; // of the hit primitive, or null
    const eGeom* geom;
    int32_t collider; // collider index of the hit
    uint32_t location; // mTriangle::mTriColPos bits; 0 without a triangle
    mTriangle triangle; // as the shape passed it, in the shape's local frame
};
