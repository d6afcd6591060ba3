#pragma once

// gcDesiredStringTable: a reference to a whole string table, the running event's initiator
// unless a designer chose another.

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredStringTableHelper = gcDesiredObjectHelperT<gcStringTable, gcDesiredObjectHelper::kInitiator>;

class gcDesiredStringTable : public gcDesiredObjectT<gcDesiredStringTable, gcDesiredStringTableHelper, gcStringTable> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredStringTable", .friendlyName = "Desired StringTable",
        .id = 464};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "StringTable";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredStringTable;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredStringTable, gcDesiredObject>;
