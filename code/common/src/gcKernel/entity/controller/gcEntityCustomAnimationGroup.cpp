/*
 * Instantiates the reflection base of a group type derived from cGroup.
 */
#include "gcKernel/entity/controller/gcEntityCustomAnimationGroup.h"

template class cReflected<gcEntityCustomAnimationGroup, cGroup>;
