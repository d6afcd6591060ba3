#pragma once

// gcFireContTemplateGroup: the fire container templates of a factory (the game's, a map's, a loading screen's), loaded from "FireControllerTemplates" ("fct")
// and stored in one versioned block around the group's references. Used by the thread that
// loads into the group's pool.

#include "gcKernel/fire/gcFireContTemplate.h"

#include "eRuntime/system/eResourceGroup.h"

class gcFireContTemplateGroup : public eResourceGroup<gcFireContTemplateGroup, gcFireContTemplate, 620, "gcFireContTemplateGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcFireContTemplateGroup, cGroup>;
