/*
 * Holds the explicit instantiation of the group's reflection base.
 */
#include "gcKernel/script/gcEnumerationGroup.h"

template class cReflected<gcEnumerationGroup, cGroup>;
