#include "eRuntime/effect/eGeomTrailTemplate.h"

#include "eRuntime/effect/eGeomTrail.h"

template class cReflected<eGeomTrailTemplate, eDynamicGeomTemplate>;

void eGeomTrailTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool eGeomTrailTemplate::Read(cFile& file, cMemPool* pool) { return ReadBlock(file, pool, kVersion, kVersion); }

const cType* eGeomTrailTemplate::GetInstanceType() const { return eGeomTrail::Type(); }
