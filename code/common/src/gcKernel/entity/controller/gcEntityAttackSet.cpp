/*
 * Instantiates the reflection support that gives gcEntityAttackSet its gcNamedSet base.
 */
#include "gcKernel/entity/controller/gcEntityAttackSet.h"

template class cReflected<gcEntityAttackSet, gcNamedSet>;
