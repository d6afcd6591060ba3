#pragma once

// gcFlammableMaterialGroup: the flammable materials of a factory (the game's, a map's, a
// loading screen's), loaded from "FlammableMaterials" ("fm") and stored in one versioned
// block around the group's references. Used by the thread that loads into the group's pool.

#include "gcKernel/fire/gcFlammableMaterial.h"

#include "eRuntime/system/eResourceGroup.h"

class gcFlammableMaterialGroup
    : public eResourceGroup<gcFlammableMaterialGroup, gcFlammableMaterial, 622, "gcFlammableMaterialGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcFlammableMaterialGroup, cGroup>;
