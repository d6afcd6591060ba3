#pragma once

// gcStringTableGroup: the string tables of a factory, stored as the group's references alone.

#include "gcKernel/script/data/gcPlainGroup.h"
#include "gcKernel/script/data/gcStringTable.h"

class gcStringTableGroup : public gcPlainGroup<gcStringTableGroup, gcStringTable, 136, "gcStringTableGroup"> {
public:
    using gcPlainGroup::gcPlainGroup;
};

extern template class cReflected<gcStringTableGroup, cGroup>;
