/*
 * Instantiates the reflection support that places gcLValue under gcValue.
 */
#include "gcKernel/value/gcLValue.h"

template class cReflected<gcLValue, gcValue>;
