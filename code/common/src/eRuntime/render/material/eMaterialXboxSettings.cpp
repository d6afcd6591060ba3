/*
 * Instantiates the reflection base of the Xbox settings class.
 */
#include "eRuntime/render/material/eMaterialXboxSettings.h"

template class cReflected<eMaterialXboxSettings, cBase>;
