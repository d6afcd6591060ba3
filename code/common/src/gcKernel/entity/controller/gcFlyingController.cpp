/*
 * Instantiates the reflection base of a controller derived from gcCreatureController.
 */
#include "gcKernel/entity/controller/gcFlyingController.h"

template class cReflected<gcFlyingController, gcCreatureController>;
