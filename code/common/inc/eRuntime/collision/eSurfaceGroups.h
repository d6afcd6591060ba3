#pragma once

// The groups that load and own the surfaces, surface sets and surface property tables of a
// game, map, loading screen or streamed cinematic (see eResourceGroup). Used by the thread
// that loads into the group's pool.

#include "eRuntime/collision/eSurfacePropertyTable.h"
#include "eRuntime/collision/eSurfaceSet.h"
#include "eRuntime/system/eResourceGroup.h"

class eSurfaceGroup : public eResourceGroup<eSurfaceGroup, eSurface, 58, "eSurfaceGroup"> { using eResourceGroup::eResourceGroup; };
class eSurfaceSetGroup : public eResourceGroup<eSurfaceSetGroup, eSurfaceSet, 60, "eSurfaceSetGroup"> { using eResourceGroup::eResourceGroup; };
class eSurfacePropertyTableGroup
    : public eResourceGroup<eSurfacePropertyTableGroup, eSurfacePropertyTable, 697, "eSurfacePropertyTableGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eSurfaceGroup, cGroup>;
extern template class cReflected<eSurfaceSetGroup, cGroup>;
extern template class cReflected<eSurfacePropertyTableGroup, cGroup>;
