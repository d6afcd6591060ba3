#include "geom/GeomTestSupport.h"

template class cReflected<tTestDynamicGeom, eDynamicGeom>;
template class cReflected<tOtherDynamicGeom, tTestDynamicGeom>;
template class cReflected<tTestDynamicGeomTemplate, eDynamicGeomTemplate>;
