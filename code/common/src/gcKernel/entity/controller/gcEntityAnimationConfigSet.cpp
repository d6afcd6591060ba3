/*
 * Instantiates the reflection support that gives gcEntityAnimationConfigSet its gcNamedSet base.
 */
#include "gcKernel/entity/controller/gcEntityAnimationConfigSet.h"

template class cReflected<gcEntityAnimationConfigSet, gcNamedSet>;
