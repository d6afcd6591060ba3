/*
 * Instantiates the reflection base of a group type derived from cGroup.
 */
#include "gcKernel/entity/controller/gcEntityCustomAttackGroup.h"

template class cReflected<gcEntityCustomAttackGroup, cGroup>;
