/*
 * Carries a ray and a second, end colour as a cloneable editor helper whose draw step is empty.
 */
#include "eRuntime/editor/eRayHelper.h"

#include <new>

// Without an argument the end colour equals the base colour.
eRayHelper::eRayHelper() : m_ray(mVec3(0.0f), mVec3(0.0f, 1.0f, 0.0f), 1.0f), m_nEndColor(GetColor()) {}

eRayHelper::eRayHelper(const mRay& ray, unsigned int endColour, const mOCS& frame, unsigned int colour,
    unsigned int flags)
    : eGeomHelper(frame, colour, flags), m_ray(ray), m_nEndColor(endColour)
{
}

eGeomHelper* eRayHelper::Clone() const { return new (std::nothrow) eRayHelper(*this); }

void eRayHelper::DrawHelper(const eCamera& /*camera*/) const {}
