/*
 * Instantiates the reflection base that eSoundDataGroup shares with cGroup.
 */
#include "eRuntime/sound/eSoundDataGroup.h"

template class cReflected<eSoundDataGroup, cGroup>;
