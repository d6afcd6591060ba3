#pragma once

// eSoundDataGroup: the group that loads and owns the sound assets of a map, region or other
// owner (see eResourceGroup). Used by the thread that loads into the group's pool.

#include "eRuntime/sound/eSoundData.h"
#include "eRuntime/system/eResourceGroup.h"

class eSoundDataGroup : public eResourceGroup<eSoundDataGroup, eSoundData, 39, "eSoundDataGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eSoundDataGroup, cGroup>;
