#pragma once

// gcFireVolumeGroup: the fire volumes of a map or region, loaded from "FireVolumes" ("fv")
// and stored in one versioned block around the group's references. Used by the thread that
// loads into the group's pool.

#include "gcKernel/fire/gcFireVolume.h"

#include "eRuntime/system/eResourceGroup.h"

class gcFireVolumeGroup : public eResourceGroup<gcFireVolumeGroup, gcFireVolume, 716, "gcFireVolumeGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcFireVolumeGroup, cGroup>;
