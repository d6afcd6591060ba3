/*
 * Instantiates the reflection template for the skin group class.
 */
#include "eRuntime/model/eSkinGroup.h"

template class cReflected<eSkinGroup, cGroup>;
