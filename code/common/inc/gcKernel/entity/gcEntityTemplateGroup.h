#pragma once

// gcEntityTemplateGroup: the entity templates of a factory (the game's, a map's, a loading
// screen's), loaded from "EntityTemplates" ("et") and stored in one versioned block around
// the group's references. Used by the thread that loads into the group's pool.

#include "gcKernel/entity/gcEntityTemplate.h"

#include "eRuntime/system/eResourceGroup.h"

class gcEntityTemplateGroup
    : public eResourceGroup<gcEntityTemplateGroup, gcEntityTemplate, 143, "gcEntityTemplateGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcEntityTemplateGroup, cGroup>;
