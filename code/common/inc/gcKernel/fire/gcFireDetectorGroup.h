#pragma once

// gcFireDetectorGroup: the fire detectors of a map or region, loaded from "FireDetectors" ("fdt")
// and stored in one versioned block around the group's references. Used by the thread that
// loads into the group's pool.

#include "gcKernel/fire/gcFireDetector.h"

#include "eRuntime/system/eResourceGroup.h"

class gcFireDetectorGroup : public eResourceGroup<gcFireDetectorGroup, gcFireDetector, 646, "gcFireDetectorGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcFireDetectorGroup, cGroup>;
