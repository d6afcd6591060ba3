#include "eRuntime/geom/eStaticGeomTemplate.h"

template class cReflected<eStaticGeomTemplate, eGeomTemplate>;

void eStaticGeomTemplate::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eStaticGeomTemplate::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}
