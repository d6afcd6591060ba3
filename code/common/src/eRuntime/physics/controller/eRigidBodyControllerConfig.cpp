/*
 * Instantiates the reflection base of eRigidBodyControllerConfig, which derives from
 * eSimulatedControllerConfig.
 */
#include "eRuntime/physics/controller/eRigidBodyControllerConfig.h"

template class cReflected<eRigidBodyControllerConfig, eSimulatedControllerConfig>;
