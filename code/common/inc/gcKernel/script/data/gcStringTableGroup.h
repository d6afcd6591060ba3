#pragma once

// gcStringTableGroup: the string tables of a factory, stored as the group's references.

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/gcDataGroup.h"

class gcStringTableGroup : public gcDataGroup<gcStringTableGroup, gcStringTable> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStringTableGroup",
        .friendlyName = cType::MakeFriendlyName("gcStringTableGroup"), .id = 136, .flags = 8};

    using gcDataGroup::gcDataGroup;
};

extern template class cReflected<gcStringTableGroup, cGroup>;
