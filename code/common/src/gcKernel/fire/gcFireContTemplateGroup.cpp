/*
 * Instantiates the reflection base that ties the template group to cGroup.
 */
#include "gcKernel/fire/gcFireContTemplateGroup.h"

template class cReflected<gcFireContTemplateGroup, cGroup>;
