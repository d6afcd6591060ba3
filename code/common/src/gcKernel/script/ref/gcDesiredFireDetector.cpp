/*
 * Instantiates the reflection base of gcDesiredFireDetector, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredFireDetector.h"

template class cReflected<gcDesiredFireDetector, gcDesiredObject>;
