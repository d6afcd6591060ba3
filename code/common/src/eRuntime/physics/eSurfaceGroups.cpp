/*
 * Explicitly instantiates cReflected here for three surface group types.
 */
#include "eRuntime/physics/eSurfaceGroups.h"

template class cReflected<eSurfaceGroup, cGroup>;
template class cReflected<eSurfaceSetGroup, cGroup>;
template class cReflected<eSurfacePropertyTableGroup, cGroup>;
