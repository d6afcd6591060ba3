/*
 * Collects triangles as three consecutive corners each, silently dropping further ones once
 * kMaxTriangles are held.
 */
#include "eRuntime/physics/controller/eDragAreaUtil.h"

void eDragAreaUtil::AddTriangle(const mVec3& p0, const mVec3& p1, const mVec3& p2)
{
    if (triangleCount >= kMaxTriangles) {
        return;
    }
    mVec3* const corners = &triangles[triangleCount * 3];
    corners[0] = p0;
    corners[1] = p1;
    corners[2] = p2;
    ++triangleCount;
}
