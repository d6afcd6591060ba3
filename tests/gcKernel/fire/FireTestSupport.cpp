/*
 * Holds the single instantiation of the two cReflected bases declared extern in the header.
 */
#include "FireTestSupport.h"

template class cReflected<tFireCont, gcFireCont>;
template class cReflected<tFireContTemplate, gcFireContTemplate>;
