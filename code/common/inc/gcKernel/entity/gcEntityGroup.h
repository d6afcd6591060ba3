#pragma once

// gcEntityGroup: the placed entities of a map or region ("Entities", "ent"), stored in one
// versioned block around the group's references. Used as cGroup is: by the thread that
// loads into the group's pool.

#include "gcKernel/entity/gcEntity.h"

#include "eRuntime/system/eResourceGroup.h"

class gcEntityGroup : public eResourceGroup<gcEntityGroup, gcEntity, 141, "gcEntityGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcEntityGroup, cGroup>;
