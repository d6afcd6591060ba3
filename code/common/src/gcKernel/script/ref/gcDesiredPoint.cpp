/*
 * Instantiates the reflection base of gcDesiredPoint, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredPoint.h"

template class cReflected<gcDesiredPoint, gcDesiredObject>;
