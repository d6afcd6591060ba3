/*
 * Instantiates the reflection bases of gcVariable and gcVariableGroup for the linker.
 */
#include "gcKernel/script/gcVariable.h"

template class cReflected<gcVariable, cObject>;
template class cReflected<gcVariableGroup, cGroup>;
