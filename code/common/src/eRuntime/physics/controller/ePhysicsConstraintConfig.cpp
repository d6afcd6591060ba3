#include "eRuntime/physics/controller/ePhysicsConstraintConfig.h"

template class cReflected<ePhysicsConstraintConfig, cBase>;
