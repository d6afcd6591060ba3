/*
 * Instantiates the reflection base that makes gcFlameFireSpreaderTemplate a gcFlameTemplate.
 */
#include "gcKernel/fire/gcFlameFireSpreaderTemplate.h"

template class cReflected<gcFlameFireSpreaderTemplate, gcFlameTemplate>;
