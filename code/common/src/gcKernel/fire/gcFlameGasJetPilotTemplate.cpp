#include "gcKernel/fire/gcFlameGasJetPilotTemplate.h"

template class cReflected<gcFlameGasJetPilotTemplate, gcFlameTemplate>;

void gcFlameGasJetPilotTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcFlameGasJetPilotTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion);
}
