#pragma once

// gcEnumerationGroup: the enumerations of a factory (the game's, a map's), stored in one
// versioned block around the group's references.

#include "gcKernel/script/gcDataGroup.h"
#include "gcKernel/script/gcEnumeration.h"

class gcEnumerationGroup : public gcDataGroup<gcEnumerationGroup, gcEnumeration> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEnumerationGroup",
        .friendlyName = cType::MakeFriendlyName("gcEnumerationGroup"), .id = 172, .flags = 8};
    static constexpr unsigned int kVersion = 1;

    using gcDataGroup::gcDataGroup;

    void Write(cFile& file) const override;
    // Version 1 only.
    bool Read(cFile& file, cMemPool* pool) override;
};

extern template class cReflected<gcEnumerationGroup, cGroup>;
