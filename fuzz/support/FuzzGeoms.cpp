#include "support/FuzzGeoms.h"

template class cReflected<fDynamicGeom, eDynamicGeom>;
template class cReflected<fDynamicGeomTemplate, eDynamicGeomTemplate>;
