/*
 * Instantiates the reflection code for cConfigWii, with cConfigGC as its base.
 */
#include "cFoundation/platform/cConfigWii.h"

#include "cFoundation/io/cReadBlock.h"
#include "cFoundation/io/cWriteBlock.h"

template class cReflected<cConfigWii, cConfigGC>;


