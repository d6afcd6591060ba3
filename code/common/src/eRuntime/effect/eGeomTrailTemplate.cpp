/*
 * Names eGeomTrail as the type to create from this template.
 */
#include "eRuntime/effect/eGeomTrailTemplate.h"

#include "eRuntime/effect/eGeomTrail.h"

template class cReflected<eGeomTrailTemplate, eDynamicGeomTemplate>;

const cType* eGeomTrailTemplate::GetInstanceType() const { return eGeomTrail::Type(); }
