/*
 * Gathers triangles in a fixed array and adds the projected area of those facing a direction to a
 * base area.
 */
#include "eRuntime/collision/shape/eDragAreaUtil.h"

#include <algorithm>

void eDragAreaUtil::AddTriangle(const mVec3& p0, const mVec3& p1, const mVec3& p2)
{
    // Once the array is full, further triangles are dropped silently.
    if (triangleCount >= kMaxTriangles) {
        return;
    }
    mVec3* const corners = &triangles[triangleCount * 3];
    corners[0] = p0;
    corners[1] = p1;
    corners[2] = p2;
    ++triangleCount;
}

float eDragAreaUtil::GetDragArea(const mVec3& direction) const
{
    mVec3 local;
    // Triangles are held in the frame's axes, so direction is rotated into them.
    local.XformInv(direction, frame.basis);
    float sum = 0.0f;
    for (int i = 0; i < triangleCount; ++i) {
        const mVec3* const p = &triangles[i * 3];
        mVec3 edge0;
        edge0.Sub(p[1], p[0]);
        mVec3 edge1;
        edge1.Sub(p[2], p[1]);
        mVec3 normal;
        normal.Cross(edge0, edge1);
        const float twiceArea = normal.Length();
        // Degenerate triangles would divide by zero.
        if (twiceArea != 0.0f) {
            sum += std::max(0.0f, normal.Dot(local) / twiceArea) * twiceArea * 0.5f;
        }
    }
    return area + sum;
}
