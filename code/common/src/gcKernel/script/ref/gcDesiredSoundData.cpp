/*
 * Instantiates the reflection base of gcDesiredSoundData, which derives from gcDesiredObject.
 */
#include "gcKernel/script/ref/gcDesiredSoundData.h"

template class cReflected<gcDesiredSoundData, gcDesiredObject>;
