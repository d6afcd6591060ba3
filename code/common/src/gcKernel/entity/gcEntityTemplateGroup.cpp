/*
 * Instantiates the reflection base of the entity template group.
 */
#include "gcKernel/entity/gcEntityTemplateGroup.h"

template class cReflected<gcEntityTemplateGroup, cGroup>;
