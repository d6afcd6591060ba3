/*
 * Instantiates the reflection base that makes eStaticGeomTemplate an eGeomTemplate type.
 */
#include "eRuntime/geom/eStaticGeomTemplate.h"

template class cReflected<eStaticGeomTemplate, eGeomTemplate>;

