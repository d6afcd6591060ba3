#pragma once

// The groups in which loaded materials, material sets and textures live, one class per
// managed type, each a cGroup that a factory owns (see eResourceGroup). The source
// instantiates each class's registration. The other resource types keep their group beside
// them (eSpriteGroup in eSprite.h, eSkyGroup in eSky.h, ...).

#include "eRuntime/system/eResourceGroup.h"

class eMaterial;
class eMaterialSet;
class eTexture;

class eMaterialGroup : public eResourceGroup<eMaterialGroup, eMaterial, 17, "eMaterialGroup"> { using eResourceGroup::eResourceGroup; };
class eMaterialSetGroup : public eResourceGroup<eMaterialSetGroup, eMaterialSet, 40, "eMaterialSetGroup"> { using eResourceGroup::eResourceGroup; };
class eTextureGroup : public eResourceGroup<eTextureGroup, eTexture, 11, "eTextureGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eMaterialGroup, cGroup>;
extern template class cReflected<eMaterialSetGroup, cGroup>;
extern template class cReflected<eTextureGroup, cGroup>;
