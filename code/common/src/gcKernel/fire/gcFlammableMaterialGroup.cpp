/*
 * Explicitly instantiates cReflected for gcFlammableMaterialGroup and cGroup, so its code is
 * emitted here.
 */
#include "gcKernel/fire/gcFlammableMaterialGroup.h"

template class cReflected<gcFlammableMaterialGroup, cGroup>;
