#include "gcKernel/script/gcEnumerationGroup.h"

template class cReflected<gcEnumerationGroup, cGroup>;

void gcEnumerationGroup::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool gcEnumerationGroup::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
