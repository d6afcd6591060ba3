#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"

template class cReflected<eKeyframedControllerConfig, ePhysicsControllerConfig>;

void eKeyframedControllerConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eKeyframedControllerConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
