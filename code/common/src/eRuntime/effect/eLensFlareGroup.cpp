/*
 * Instantiates the reflection base that registers eLensFlareGroup under cGroup.
 */
#include "eRuntime/effect/eLensFlareGroup.h"

template class cReflected<eLensFlareGroup, cGroup>;
