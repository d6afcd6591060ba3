#pragma once

// gcEntityCustomAnimationGroup: the custom animations of a factory (the game's, a map's, a
// loading screen's), loaded from "CustomAnimations" ("can") and stored in one versioned
// block around the group's references. Used by the thread that loads into the group's pool.

#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"

#include "eRuntime/system/eResourceGroup.h"

class gcEntityCustomAnimationGroup : public eResourceGroup<gcEntityCustomAnimationGroup, gcEntityCustomAnimation, 407,
                                         "gcEntityCustomAnimationGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcEntityCustomAnimationGroup, cGroup>;
