/*
 * Instantiates the reflection base of eKeyframedControllerConfig, which derives from
 * ePhysicsControllerConfig.
 */
#include "eRuntime/physics/controller/eKeyframedControllerConfig.h"

template class cReflected<eKeyframedControllerConfig, ePhysicsControllerConfig>;
