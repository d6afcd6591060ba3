#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"

template class cReflected<gcFlameFireSpreaderTemplate, gcFlameTemplate>;

void gcFlameFireSpreaderTemplate::Write(cFile& file) const { WriteBlock(file, kVersion); }

bool gcFlameFireSpreaderTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kOldestVersion, kVersion);
}
