/*
 * Instantiates the reflection base of gcDesiredSkin, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredSkin.h"

template class cReflected<gcDesiredSkin, gcDesiredObject>;
