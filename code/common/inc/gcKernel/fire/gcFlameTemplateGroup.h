#pragma once

// gcFlameTemplateGroup: the flame templates of a factory (the game's, a map's, a loading
// screen's), loaded from "FlameTemplates" ("ft") and stored in one versioned block around
// the group's references. Used by the thread that loads into the group's pool.

#include "gcKernel/fire/gcFlameTemplate.h"

#include "eRuntime/system/eResourceGroup.h"

class gcFlameTemplateGroup
    : public eResourceGroup<gcFlameTemplateGroup, gcFlameTemplate, 624, "gcFlameTemplateGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcFlameTemplateGroup, cGroup>;
