#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"

#include "eRuntime/particle/eFireParticleSysFireDynObj.h"

template class cReflected<eFireParticleSysFireDynObjTemplate, eFlameParticleSysTemplate>;

void eFireParticleSysFireDynObjTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { WriteFlameFields(block); });
}

bool eFireParticleSysFireDynObjTemplate::Read(cFile& file, cMemPool* pool)
{
    return FinishRead(
        ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) { return ReadFlameFields(block); }));
}

const cType* eFireParticleSysFireDynObjTemplate::GetInstanceType() const { return eFireParticleSysFireDynObj::Type(); }
