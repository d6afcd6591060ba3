/*
 * Instantiates the reflection base of eSimulatedConstraint, which derives from cBase.
 */
#include "eRuntime/physics/controller/eSimulatedConstraint.h"

template class cReflected<eSimulatedConstraint, cBase>;
