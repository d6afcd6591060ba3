#include "eRuntime/geom/eStaticGeom.h"

#include "eRuntime/physics/ePhysics.h"

template class cReflected<eStaticGeom, eGeom>;

void eStaticGeom::Write(cFile& file) const
{
    WriteBlock(file, kVersion);
}

bool eStaticGeom::Read(cFile& file, cMemPool* pool)
{
    return ReadBlock(file, pool, kVersion, kVersion);
}

eStaticGeom::~eStaticGeom()
{
    if (GetWorld() != nullptr) {
        InvalidatePhysics();
    }
}

void eStaticGeom::OnRemovedFromWorld()
{
    InvalidatePhysics();
}

void eStaticGeom::InvalidatePhysics()
{
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->InvalidateCacheEntries(this);
    }
}
