/*
 * Instantiates the reflection template that ties gcValConstant to its base, gcValue.
 */
#include "gcKernel/value/gcValConstant.h"

template class cReflected<gcValConstant, gcValue>;
