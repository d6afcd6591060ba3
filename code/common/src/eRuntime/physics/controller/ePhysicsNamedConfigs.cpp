/*
 * Instantiates the reflection bases of the three kinds of configuration a controller template
 * lists: bodies, constraints and motors.
 */
#include "eRuntime/physics/controller/ePhysicsConstraintConfig.h"
#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"
#include "eRuntime/physics/controller/ePhysicsMotorConfig.h"

template class cReflected<ePhysicsControllerConfig, cBase>;
template class cReflected<ePhysicsConstraintConfig, cBase>;
template class cReflected<ePhysicsMotorConfig, cBase>;
