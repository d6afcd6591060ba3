#pragma once

// eSkinGroup: the group that loads and owns the skins of a map, region, loading screen or
// streamed cinematic (see eResourceGroup). Used by the thread that loads into the group's pool.

#include "eRuntime/model/eSkin.h"
#include "eRuntime/system/eResourceGroup.h"

class eSkinGroup : public eResourceGroup<eSkinGroup, eSkin, 70, "eSkinGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eSkinGroup, cGroup>;
