/*
 * Instantiates the reflection base of the group classes for materials, material sets and textures.
 */
#include "eRuntime/render/material/eHandles.h"

#include "eRuntime/render/material/eMaterial.h"
#include "eRuntime/render/material/eMaterialSet.h"
#include "eRuntime/render/material/eTexture.h"

template class cReflected<eMaterialGroup, cGroup>;
template class cReflected<eMaterialSetGroup, cGroup>;
template class cReflected<eTextureGroup, cGroup>;
