#include "eRuntime/physics/controller/eSimulatedController.h"

template class cReflected<eSimulatedController, ePhysicsController>;
