/*
 * Instantiates the reflection base that links gcCreatureController to gcEntityController.
 */
#include "gcKernel/entity/controller/gcCreatureController.h"

template class cReflected<gcCreatureController, gcEntityController>;
