/*
 * Instantiates the reflection support for gcShadowController, based on gcSubGeomController.
 */
#include "gcKernel/entity/controller/gcShadowController.h"

template class cReflected<gcShadowController, gcSubGeomController>;
