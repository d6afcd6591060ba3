/*
 * Instantiates the reflection base of gcDesiredPortal, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredPortal.h"

template class cReflected<gcDesiredPortal, gcDesiredObject>;
