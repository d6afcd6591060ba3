#pragma once

// The groups in which loaded engine resources live, one class per managed type, each a
// cGroup that a factory owns (see eResourceGroup). The source instantiates each class's
// registration.

#include "eRuntime/system/eResourceGroup.h"

class eFont;
class eMaterial;
class eMaterialSet;
class eSprite;
class eStaticLight;
class eTexture;

class eMaterialGroup : public eResourceGroup<eMaterialGroup, eMaterial, 17, "eMaterialGroup"> { using eResourceGroup::eResourceGroup; };
class eMaterialSetGroup : public eResourceGroup<eMaterialSetGroup, eMaterialSet, 40, "eMaterialSetGroup"> { using eResourceGroup::eResourceGroup; };
class eTextureGroup : public eResourceGroup<eTextureGroup, eTexture, 11, "eTextureGroup"> { using eResourceGroup::eResourceGroup; };
class eSpriteGroup : public eResourceGroup<eSpriteGroup, eSprite, 62, "eSpriteGroup"> { using eResourceGroup::eResourceGroup; };
class eFontGroup : public eResourceGroup<eFontGroup, eFont, 65, "eFontGroup"> { using eResourceGroup::eResourceGroup; };
class eStaticLightGroup : public eResourceGroup<eStaticLightGroup, eStaticLight, 80, "eStaticLightGroup"> { using eResourceGroup::eResourceGroup; };

extern template class cReflected<eMaterialGroup, cGroup>;
extern template class cReflected<eMaterialSetGroup, cGroup>;
extern template class cReflected<eTextureGroup, cGroup>;
extern template class cReflected<eSpriteGroup, cGroup>;
extern template class cReflected<eFontGroup, cGroup>;
extern template class cReflected<eStaticLightGroup, cGroup>;
