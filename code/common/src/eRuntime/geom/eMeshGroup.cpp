/*
 * Instantiates the reflection base that makes eMeshGroup a cGroup type.
 */
#include "eRuntime/geom/eMeshGroup.h"

template class cReflected<eMeshGroup, cGroup>;
