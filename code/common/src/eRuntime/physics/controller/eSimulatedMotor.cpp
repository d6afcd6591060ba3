#include "eRuntime/physics/controller/eSimulatedMotor.h"

#include "eRuntime/physics/ePhysics.h"

template class cReflected<eSimulatedMotor, cBase>;

eSimulatedMotor::~eSimulatedMotor()
{
    // A controller reset replaces its motors, also while they are in the world's ring.
    if (ePhysics* const physics = ePhysics::Get()) {
        physics->RemoveMotor(this);
    }
}

eSimulatedMotor& eSimulatedMotor::operator=(const eSimulatedMotor& other)
{
    cBase::operator=(other);
    m_pConfig = other.m_pConfig;
    m_bActive = other.m_bActive;
    return *this;
}
