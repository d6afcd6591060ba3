#include "cFoundation/platform/cConfigWii.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cConfigWii, cConfigGC>;

void cConfigWii::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool cConfigWii::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
