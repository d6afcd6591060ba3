/*
 * Keeps a cylinder as a gizmo that can copy itself for the draw queue.
 */
#include "eRuntime/editor/eCylinderHelper.h"

#include <new>

// Both ends coincide and the radius is negative until a cylinder is assigned.
eCylinderHelper::eCylinderHelper() : m_cylinder(mVec3(0.0f), mVec3(0.0f), -1.0f) {}

eCylinderHelper::eCylinderHelper(const mCylinder& cylinder, const mOCS& frame, unsigned int colour, unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_cylinder(cylinder)
{
}

eGeomHelper* eCylinderHelper::Clone() const { return new (std::nothrow) eCylinderHelper(*this); }

void eCylinderHelper::DrawHelper(const eCamera& /*camera*/) const {}
