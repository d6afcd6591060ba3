/*
 * Instantiates the cReflected base of gcTableTemplateGroup over cGroup.
 */
#include "gcKernel/script/data/gcTableTemplateGroup.h"

template class cReflected<gcTableTemplateGroup, cGroup>;
