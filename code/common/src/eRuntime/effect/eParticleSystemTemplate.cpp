#include "eRuntime/effect/eParticleSystemTemplate.h"

#include "eRuntime/effect/eParticleSystem.h"

template class cReflected<eParticleSystemTemplate, eDynamicGeomTemplate>;

void eParticleSystemTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool eParticleSystemTemplate::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

const cType* eParticleSystemTemplate::GetInstanceType() const { return eParticleSystem::Type(); }
