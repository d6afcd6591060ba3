#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"

#include "eRuntime/particle/eFireParticleSysFireGround.h"

template class cReflected<eFireParticleSysFireGroundTemplate, eFlameParticleSysTemplate>;

void eFireParticleSysFireGroundTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion, [&](cWriteBlock& block) { WriteFlameFields(block); });
}

bool eFireParticleSysFireGroundTemplate::Read(cFile& file, cMemPool* pool)
{
    return FinishRead(
        ReadBlock(file, pool, kVersion, kVersion, [&](cReadBlock& block) { return ReadFlameFields(block); }));
}

const cType* eFireParticleSysFireGroundTemplate::GetInstanceType() const { return eFireParticleSysFireGround::Type(); }
