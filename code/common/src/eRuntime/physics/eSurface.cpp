#include "eRuntime/physics/eSurface.h"

template class cReflected<eSurface, cObject>;
