/*
 * Instantiates the reflection base of gcDesiredPath, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredPath.h"

template class cReflected<gcDesiredPath, gcDesiredObject>;
