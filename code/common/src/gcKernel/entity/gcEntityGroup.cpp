/*
 * Instantiates the reflection code for gcEntityGroup with base cGroup here.
 */
#include "gcKernel/entity/gcEntityGroup.h"

template class cReflected<gcEntityGroup, cGroup>;
