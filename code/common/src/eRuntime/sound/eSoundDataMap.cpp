/*
 * Instantiates the reflection base that derives eSoundDataMap from eSoundData.
 */
#include "eRuntime/sound/eSoundDataMap.h"

template class cReflected<eSoundDataMap, eSoundData>;
