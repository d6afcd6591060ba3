#include "eRuntime/physics/controller/ePhysicsMotorConfig.h"

template class cReflected<ePhysicsMotorConfig, cBase>;
