/*
 * Draws a tree's hull by expanding its indexed triangles into plain corners and passing them on in
 * fixed-size runs. The tree is only pointed at, by clones too, and is read at draw time.
 */
#include "eRuntime/editor/eBspTreeHelper.h"

#include "eRuntime/collision/shape/eBspTree.h"

#include <algorithm>
#include <new>

eBspTreeHelper::eBspTreeHelper(const eBspTree* tree, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_pTree(tree)
{
}

eGeomHelper* eBspTreeHelper::Clone() const { return new (std::nothrow) eBspTreeHelper(*this); }

void eBspTreeHelper::DrawHelper(const eCamera& /*camera*/) const
{
    if (m_pTree == nullptr) {
        return;
    }
    int triangles = 0;
    const mVec3* vertices = nullptr;
    const uint16_t* indices = nullptr;
    uint32_t colour = 0;
    m_pTree->GetHullData(&triangles, &vertices, &indices, &colour);

    // The hull is indexed; the batches take corners in order, a bounded run at a time.
    constexpr int kRun = 64;
    // Room for 64 triangles, 192 corners, on the stack whatever the hull's size.
    mVec3 corners[kRun * 3];
    for (int first = 0; first < triangles; first += kRun) {
        // The last run may be short: 150 triangles go out as 64, 64 and 22.
        const int count = std::min(kRun, triangles - first);
        for (int i = 0; i < count * 3; ++i) {
            corners[i] = vertices[indices[first * 3 + i]];
        }
        DrawFaces(corners, count, 3, kBoundingRadius, mVec3(0.0f));
    }
}
