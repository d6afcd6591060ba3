/*
 * Names eParticleSystem as the type of geometry that this template stands for.
 */
#include "eRuntime/effect/eParticleSystemTemplate.h"

#include "eRuntime/effect/eParticleSystem.h"

template class cReflected<eParticleSystemTemplate, eDynamicGeomTemplate>;

const cType* eParticleSystemTemplate::GetInstanceType() const { return eParticleSystem::Type(); }
