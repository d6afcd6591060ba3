/*
 * Instantiates the reflection base of gcDesiredCustomAttack, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredCustomAttack.h"

template class cReflected<gcDesiredCustomAttack, gcDesiredObject>;
