/*
 * Instantiates the cReflected template for gcValue over gcExpression.
 */
#include "gcKernel/value/gcValue.h"

template class cReflected<gcValue, gcExpression>;
