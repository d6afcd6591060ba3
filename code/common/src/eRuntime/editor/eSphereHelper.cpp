/*
 * Carries a sphere with a per-axis scale as a cloneable editor helper whose draw step is empty.
 */
#include "eRuntime/editor/eSphereHelper.h"

#include <new>

// The default radius is -1, which tells an unset sphere from a point of radius 0.
eSphereHelper::eSphereHelper() : m_sphere(mVec3(0.0f), -1.0f), m_scale(1.0f) {}

eSphereHelper::eSphereHelper(const mSphere& sphere, const mVec3& scale, const mOCS& frame, unsigned int colour,
    unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_sphere(sphere), m_scale(scale)
{
}

eSphereHelper::eSphereHelper(const mVec3& centre, float radius, unsigned int colour, unsigned int flags)
    : eGeomHelper(mOCS::Identity(), colour, flags), m_sphere(centre, radius), m_scale(1.0f)
{
}

eGeomHelper* eSphereHelper::Clone() const { return new (std::nothrow) eSphereHelper(*this); }

void eSphereHelper::DrawHelper(const eCamera& /*camera*/) const {}
