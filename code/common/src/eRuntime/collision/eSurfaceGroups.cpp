/*
 * Instantiates the reflection base for the three surface group types.
 */
#include "eRuntime/collision/eSurfaceGroups.h"

template class cReflected<eSurfaceGroup, cGroup>;
template class cReflected<eSurfaceSetGroup, cGroup>;
template class cReflected<eSurfacePropertyTableGroup, cGroup>;
