#include "eRuntime/physics/controller/eSimulatedConstraint.h"

template class cReflected<eSimulatedConstraint, cBase>;

void eSimulatedConstraint::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eSimulatedConstraint::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
