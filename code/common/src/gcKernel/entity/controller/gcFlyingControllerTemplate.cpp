/*
 * Instantiates the reflection base of a template derived from gcCreatureControllerTemplate.
 */
#include "gcKernel/entity/controller/gcFlyingControllerTemplate.h"

template class cReflected<gcFlyingControllerTemplate, gcCreatureControllerTemplate>;
