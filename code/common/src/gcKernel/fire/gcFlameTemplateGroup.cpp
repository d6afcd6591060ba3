/*
 * Instantiates the reflection base that makes gcFlameTemplateGroup a cGroup.
 */
#include "gcKernel/fire/gcFlameTemplateGroup.h"

template class cReflected<gcFlameTemplateGroup, cGroup>;
