/*
 * Explicitly instantiates the reflection templates for gcConstant and gcConstantGroup.
 */
#include "gcKernel/script/gcConstant.h"

template class cReflected<gcConstant, cObject>;
template class cReflected<gcConstantGroup, cGroup>;
