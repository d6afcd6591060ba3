/*
 * Instantiates the reflection code that gcDesiredTableTemplate shares with gcDesiredObject, once,
 * here.
 */
#include "gcKernel/script/ref/gcDesiredTableTemplate.h"

template class cReflected<gcDesiredTableTemplate, gcDesiredObject>;
