#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"

template class cReflected<eRigidBodyControllerConfig, eSimulatedControllerConfig>;

void eRigidBodyControllerConfig::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eRigidBodyControllerConfig::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
