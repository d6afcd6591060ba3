/*
 * Instantiates the reflection base that derives gcVehicleController from gcCreatureController.
 */
#include "gcKernel/entity/controller/gcVehicleController.h"

template class cReflected<gcVehicleController, gcCreatureController>;
