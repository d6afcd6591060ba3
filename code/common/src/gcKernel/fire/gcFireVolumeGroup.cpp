/*
 * Instantiates the reflection base that makes gcFireVolumeGroup a cGroup.
 */
#include "gcKernel/fire/gcFireVolumeGroup.h"

template class cReflected<gcFireVolumeGroup, cGroup>;
