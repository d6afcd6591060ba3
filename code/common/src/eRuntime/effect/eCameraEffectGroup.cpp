/*
 * Instantiates the reflection base that makes eCameraEffectGroup a cGroup.
 */
#include "eRuntime/effect/eCameraEffectGroup.h"

template class cReflected<eCameraEffectGroup, cGroup>;
