/*
 * Instantiates the reflection base of gcDesiredCustomAnimation, which derives from
 * gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredCustomAnimation.h"

template class cReflected<gcDesiredCustomAnimation, gcDesiredObject>;
