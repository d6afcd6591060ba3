#pragma once

// gcDesiredPath: a reference to a path of the world, none until a designer chooses one.

#include "eRuntime/nav/ePath.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredPathHelper = gcDesiredObjectHelperT<ePath, gcDesiredObjectHelper::kExplicit>;

class gcDesiredPath : public gcDesiredObjectT<gcDesiredPath, gcDesiredPathHelper, ePath> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredPath", .friendlyName = "Desired Path", .id = 319};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "Path";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredPath;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredPath, gcDesiredObject>;
