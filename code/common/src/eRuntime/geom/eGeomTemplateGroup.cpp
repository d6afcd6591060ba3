/*
 * Instantiates the reflection base that makes eGeomTemplateGroup a cGroup type.
 */
#include "eRuntime/geom/eGeomTemplateGroup.h"

template class cReflected<eGeomTemplateGroup, cGroup>;
