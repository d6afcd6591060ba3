#pragma once

// eDragAreaUtil: the scratch record a shape's volume-under-plane query fills with the wetted
// part of the shape, for the fluid forces to read: a base area and up to kMaxTriangles
// triangles in the local space of the shape that was asked. Kept on the caller's stack for
// one query; triangles beyond the room are dropped. Main thread only.

#include "mAlgebra/mOCS.h"
#include "mAlgebra/mVec3.h"

class eDragAreaUtil {
public:
    static constexpr int kMaxTriangles = 256;

    mOCS frame = mOCS::Identity(); // the space the triangles are in
    float area = 0.0f; // base area, added by shapes that give no faces
    int triangleCount = 0;
    mVec3 triangles[kMaxTriangles * 3]; // corners p0, p1, p2 of each triangle

    void Clear()
    {
        area = 0.0f;
        triangleCount = 0;
    }
    void AddArea(float value) { area += value; }
    // Dropped once the record is full.
    void AddTriangle(const mVec3& p0, const mVec3& p1, const mVec3& p2);
    // The base area plus the faces' area seen along a world direction, from the side the
    // faces look to; a longer direction scales the faces' part.
    float GetDragArea(const mVec3& direction) const;
};
