/*
 * Holds the explicit instantiations for the external variable and its group.
 */
#include "gcKernel/script/gcExternalVariable.h"

template class cReflected<gcExternalVariable, cObject>;
template class cReflected<gcExternalVariableGroup, cGroup>;
