/*
 * Carries one triangle as a cloneable editor helper whose draw step is empty.
 */
#include "eRuntime/editor/eTriangleHelper.h"

#include <new>

eTriangleHelper::eTriangleHelper() : m_triangle(mVec3(0.0f), mVec3(0.0f), mVec3(0.0f), 0) {}

eTriangleHelper::eTriangleHelper(const mTriangle& triangle, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_triangle(triangle)
{
}

// For a triangle whose corners need no further frame, since the identity is passed to the base.
eTriangleHelper::eTriangleHelper(const mTriangle& triangle, unsigned int colour, unsigned int flags)
    : eGeomHelper(mOCS::Identity(), colour, flags), m_triangle(triangle)
{
}

// Returns null when the allocation fails.
eGeomHelper* eTriangleHelper::Clone() const { return new (std::nothrow) eTriangleHelper(*this); }

void eTriangleHelper::DrawHelper(const eCamera& /*camera*/) const {}
