#pragma once

// eNavMeshPos: where something stands on the navigation meshes: the mesh (by handle), the
// world position and the triangle under it. Kept by whoever walks on meshes, copied
// member-wise, and replicated in a compact bit form.

#include "cFoundation/object/cHandle.h"
#include "mAlgebra/mVec3.h"

#include <cstdint>

class cInStream;
class cOutStream;
class eNavMesh;

struct eNavMeshPos {
    eNavMeshPos() = default;
    eNavMeshPos(const mVec3* position, uint8_t inTri, cHandleT<eNavMesh> mesh) : navMesh(mesh), pos(*position), tri(inTri) {}

    // The mesh resolves and a triangle is set.
    bool IsValid() const;
    // Forgets the mesh and the triangle; the position stays.
    void Empty();
    // Same mesh and triangle, and, with comparePosition, each coordinate within tolerance.
    bool CompareEqual(const eNavMeshPos& other, bool comparePosition, float tolerance) const;
    // Δx² + Δy² of the world positions.
    float XYDistanceSquared(const eNavMeshPos& other) const { return XYDistanceSquared(other.pos); }
    float XYDistanceSquared(const mVec3& point) const;

    // One bit (has a triangle); with it, the mesh's key, the position in fixed point (14
    // integer and 10 fraction bits a coordinate) and the triangle, each with the stream's
    // shortcut for 0 and 1. Reading a cleared bit sets the triangle to none and keeps the
    // rest.
    void Write(cOutStream& stream) const;
    void Read(cInStream& stream);

    cHandleT<eNavMesh> navMesh;
    mVec3 pos {0.0f, 0.0f, 0.0f};
    uint8_t tri = 255; // none
};
