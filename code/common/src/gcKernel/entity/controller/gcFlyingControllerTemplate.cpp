#include "gcKernel/entity/controller/gcFlyingControllerTemplate.h"

template class cReflected<gcFlyingControllerTemplate, gcCreatureControllerTemplate>;

void gcFlyingControllerTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcFlyingControllerTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
