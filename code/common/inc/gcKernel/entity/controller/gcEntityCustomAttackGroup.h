#pragma once

// gcEntityCustomAttackGroup: the custom attacks of a factory (the game's, a map's), loaded
// from "CustomAttacks" ("cat") and stored in one versioned block around the group's
// references. Used by the thread that loads into the group's pool.

#include "gcKernel/entity/controller/gcEntityCustomAttack.h"

#include "eRuntime/system/eResourceGroup.h"

class gcEntityCustomAttackGroup
    : public eResourceGroup<gcEntityCustomAttackGroup, gcEntityCustomAttack, 462, "gcEntityCustomAttackGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcEntityCustomAttackGroup, cGroup>;
