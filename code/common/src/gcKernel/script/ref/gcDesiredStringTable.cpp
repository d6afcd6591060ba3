/*
 * Instantiates the reflection code that gcDesiredStringTable shares with gcDesiredObject, once,
 * here.
 */
#include "gcKernel/script/ref/gcDesiredStringTable.h"

template class cReflected<gcDesiredStringTable, gcDesiredObject>;
