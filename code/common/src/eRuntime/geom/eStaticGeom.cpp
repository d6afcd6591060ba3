#include "eRuntime/geom/eStaticGeom.h"

template class cReflected<eStaticGeom, eGeom>;

void eStaticGeom::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eStaticGeom::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
