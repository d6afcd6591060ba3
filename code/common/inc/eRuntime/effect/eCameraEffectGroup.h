#pragma once

// eCameraEffectGroup: the group that loads and owns the camera effects of a game, map or
// streamed cinematic (see eResourceGroup). Used by the thread that loads into the group's pool.

#include "eRuntime/effect/eCameraEffect.h"
#include "eRuntime/system/eResourceGroup.h"

class eCameraEffectGroup : public eResourceGroup<eCameraEffectGroup, eCameraEffect, 433, "eCameraEffectGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eCameraEffectGroup, cGroup>;
