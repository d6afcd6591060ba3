/*
 * Instantiates the reflection code that gcDesiredTimer shares with gcDesiredObject, once, here.
 */
#include "gcKernel/script/ref/gcDesiredTimer.h"

template class cReflected<gcDesiredTimer, gcDesiredObject>;
