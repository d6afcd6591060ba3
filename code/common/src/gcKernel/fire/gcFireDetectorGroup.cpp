/*
 * Instantiates the reflection base that ties the detector group to cGroup.
 */
#include "gcKernel/fire/gcFireDetectorGroup.h"

template class cReflected<gcFireDetectorGroup, cGroup>;
