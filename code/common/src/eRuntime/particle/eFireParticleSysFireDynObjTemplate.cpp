/*
 * Ties a flame template to the world-space fire system made from it, and initialises the instance
 * once it has been read.
 */
#include "eRuntime/particle/eFireParticleSysFireDynObjTemplate.h"

#include "eRuntime/particle/eFireParticleSysFireDynObj.h"

template class cReflected<eFireParticleSysFireDynObjTemplate, eFlameParticleSysTemplate>;

bool eFireParticleSysFireDynObjTemplate::OnRead(unsigned int /*version*/)
{
    InitializeInstance();
    return true;
}

const cType* eFireParticleSysFireDynObjTemplate::GetInstanceType() const { return eFireParticleSysFireDynObj::Type(); }
