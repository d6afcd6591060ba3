/*
 * Instantiates the reflection base and the name field table of ePhysicsConstraintConfig.
 */
#include "eRuntime/physics/controller/ePhysicsConstraintConfig.h"

#include "ePhysicsNamedConfigFields.h"

template class cReflected<ePhysicsConstraintConfig, cBase>;
template const cFields& ePhysicsNamedConfig<ePhysicsConstraintConfig>::Fields();
