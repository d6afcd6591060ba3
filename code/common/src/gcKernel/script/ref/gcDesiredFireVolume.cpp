/*
 * Instantiates the reflection base of gcDesiredFireVolume, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredFireVolume.h"

template class cReflected<gcDesiredFireVolume, gcDesiredObject>;
