/*
 * Ties a flame template to the emitter-relative fire system made from it, and initialises the
 * instance once it has been read.
 */
#include "eRuntime/particle/eFireParticleSysFireGroundTemplate.h"

#include "eRuntime/particle/eFireParticleSysFireGround.h"

template class cReflected<eFireParticleSysFireGroundTemplate, eFlameParticleSysTemplate>;

bool eFireParticleSysFireGroundTemplate::OnRead(unsigned int /*version*/)
{
    InitializeInstance();
    return true;
}

const cType* eFireParticleSysFireGroundTemplate::GetInstanceType() const { return eFireParticleSysFireGround::Type(); }
