/*
 * Instantiates the cReflected base of gcStringTableGroup over cGroup.
 */
#include "gcKernel/script/data/gcStringTableGroup.h"

template class cReflected<gcStringTableGroup, cGroup>;
