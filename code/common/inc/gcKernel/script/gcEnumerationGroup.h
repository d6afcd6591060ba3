#pragma once

// gcEnumerationGroup: the enumerations of a factory (the game's, a map's), stored in one
// versioned block around the group's references.

#include "gcKernel/script/gcEnumeration.h"

#include "eRuntime/system/eResourceGroup.h"

class gcEnumerationGroup : public eResourceGroup<gcEnumerationGroup, gcEnumeration, 172, "gcEnumerationGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcEnumerationGroup, cGroup>;
