/*
 * Drops the physics cache entries of a static geom when it leaves its world or is destroyed while
 * still in one.
 */
#include "eRuntime/geom/eStaticGeom.h"

#include "eRuntime/physics/ePhysics.h"

template class cReflected<eStaticGeom, eGeom>;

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
