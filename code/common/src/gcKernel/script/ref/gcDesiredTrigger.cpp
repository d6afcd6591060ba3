/*
 * Instantiates the reflection code that gcDesiredTrigger shares with gcDesiredObject, once, here.
 */
#include "gcKernel/script/ref/gcDesiredTrigger.h"

template class cReflected<gcDesiredTrigger, gcDesiredObject>;
