#include "eRuntime/render/material/eMaterialXboxSettings.h"

template class cReflected<eMaterialXboxSettings, cBase>;

void eMaterialXboxSettings::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eMaterialXboxSettings::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
