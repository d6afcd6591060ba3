#pragma once

// eMeshGroup: the group that loads and owns the meshes (static and dynamic) of a map, region
// or other owner (see eResourceGroup). Used by the thread that loads into the group's pool.

#include "eRuntime/geom/eMesh.h"
#include "eRuntime/system/eResourceGroup.h"

class eMeshGroup : public eResourceGroup<eMeshGroup, eMesh, 15, "eMeshGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eMeshGroup, cGroup>;
