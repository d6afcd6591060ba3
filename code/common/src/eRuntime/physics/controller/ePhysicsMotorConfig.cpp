/*
 * Instantiates the reflection base and the name field table of ePhysicsMotorConfig.
 */
#include "eRuntime/physics/controller/ePhysicsMotorConfig.h"

#include "ePhysicsNamedConfigFields.h"

template class cReflected<ePhysicsMotorConfig, cBase>;
template const cFields& ePhysicsNamedConfig<ePhysicsMotorConfig>::Fields();
