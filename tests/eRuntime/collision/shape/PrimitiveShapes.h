#pragma once

// Primitive shapes built at their size in one line, for the shape and pair tests (the
// shapes' own constructors take a memory pool and leave the size to a setter).

#include "eRuntime/collision/shape/eBoxShape.h"
#include "eRuntime/collision/shape/eCapsuleShape.h"
#include "eRuntime/collision/shape/eSphereShape.h"

#include "mAlgebra/mVec3.h"

struct Sphere : eSphereShape {
    explicit Sphere(float radius) : eSphereShape(nullptr) { SetRadius(radius); }
};

struct Box : eBoxShape {
    explicit Box(const mVec3& halfExtents) : eBoxShape(nullptr) { SetHalfExtents(halfExtents); }
};

struct Capsule : eCapsuleShape {
    Capsule(float radius, float halfHeight) : eCapsuleShape(nullptr) { SetSize(radius, halfHeight); }
};
