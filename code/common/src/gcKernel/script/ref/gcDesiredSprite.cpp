/*
 * Instantiates the reflection base of gcDesiredSprite, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredSprite.h"

template class cReflected<gcDesiredSprite, gcDesiredObject>;
