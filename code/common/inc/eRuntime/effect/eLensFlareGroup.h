#pragma once

// eLensFlareGroup: the group that loads and owns the lens flares of a game, map or streamed
// cinematic (see eResourceGroup). Used by the thread that loads into the group's pool.

#include "eRuntime/effect/eLensFlare.h"
#include "eRuntime/system/eResourceGroup.h"

class eLensFlareGroup : public eResourceGroup<eLensFlareGroup, eLensFlare, 412, "eLensFlareGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eLensFlareGroup, cGroup>;
