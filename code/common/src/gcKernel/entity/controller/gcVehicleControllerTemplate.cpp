/*
 * Instantiates the reflection base that derives gcVehicleControllerTemplate from
 * gcCreatureControllerTemplate.
 */
#include "gcKernel/entity/controller/gcVehicleControllerTemplate.h"

template class cReflected<gcVehicleControllerTemplate, gcCreatureControllerTemplate>;
