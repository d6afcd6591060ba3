#include "eRuntime/effect/eGeomTrail.h"

template class cReflected<eGeomTrail, eDynamicGeom>;

void eGeomTrail::Update(cTimeValue /*elapsed*/) {}

void eGeomTrail::Cull(unsigned int /*cullId*/, const eCamera& /*camera*/, const mFrustum& /*frustum*/,
                      eCameraBins* /*bins*/, unsigned int /*clipFlags*/, int /*overrideCount*/,
                      const cHandleT<eMaterial>* /*overrideMaterials*/, float /*opacity*/) const
{
}

void eGeomTrail::Draw(const eDrawInfo& /*drawInfo*/) const {}
