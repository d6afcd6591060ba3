/*
 * Instantiates the reflection base of a controller derived from gcSubGeomController.
 */
#include "gcKernel/entity/controller/gcGeomTrailController.h"

template class cReflected<gcGeomTrailController, gcSubGeomController>;
