/*
 * Instantiates the reflection support of gcStateHandler on top of gcStateHandlerBase.
 */
#include "gcKernel/script/gcStateHandler.h"

template class cReflected<gcStateHandler, gcStateHandlerBase>;
