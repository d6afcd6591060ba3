/*
 * Instantiates the reflection base of gcDesiredEnumeration, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredEnumeration.h"

template class cReflected<gcDesiredEnumeration, gcDesiredObject>;
