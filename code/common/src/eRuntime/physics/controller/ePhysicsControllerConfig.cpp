#include "eRuntime/physics/controller/ePhysicsControllerConfig.h"

template class cReflected<ePhysicsControllerConfig, cBase>;
