/*
 * Keeps a box as a gizmo that can copy itself for the draw queue and picks a wireframe or solid
 * path when drawn.
 */
#include "eRuntime/editor/eBoxHelper.h"

#include <cfloat>
#include <new>

// An inverted box is empty: the first point merged into it sets both corners.
eBoxHelper::eBoxHelper() : m_box(mVec3(FLT_MAX), mVec3(-FLT_MAX)) {}

eBoxHelper::eBoxHelper(const mBox& box, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_box(box)
{
}

eBoxHelper::eBoxHelper(const mBox& box, unsigned int colour, unsigned int flags)
    : eGeomHelper(mOCS::Identity(), colour, flags), m_box(box)
{
}

// Yields null when memory runs out, which Cull tolerates.
eGeomHelper* eBoxHelper::Clone() const { return new (std::nothrow) eBoxHelper(*this); }

void eBoxHelper::DrawHelper(const eCamera& /*camera*/) const
{
    if (IsWireframe()) {
        DrawWireframe();
    } else {
        DrawSolid();
    }
}

void eBoxHelper::DrawSolid() const {}

void eBoxHelper::DrawWireframe() const {}
