#pragma once

// eGeomTemplateGroup: the group that loads and owns the geometry templates of a map, region
// or other owner, of every template kind alike (see eResourceGroup). Used by the thread that
// loads into the group's pool.

#include "eRuntime/geom/eGeomTemplate.h"
#include "eRuntime/system/eResourceGroup.h"

class eGeomTemplateGroup : public eResourceGroup<eGeomTemplateGroup, eGeomTemplate, 31, "eGeomTemplateGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<eGeomTemplateGroup, cGroup>;
