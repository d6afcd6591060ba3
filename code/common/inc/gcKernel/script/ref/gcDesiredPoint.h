#pragma once

// gcDesiredPoint: a reference to a point of the world, none until a designer chooses one.

#include "eRuntime/nav/ePoint.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredPointHelper = gcDesiredObjectHelperT<ePoint, gcDesiredObjectHelper::kExplicit>;

class gcDesiredPoint : public gcDesiredObjectT<gcDesiredPoint, gcDesiredPointHelper, ePoint> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredPoint", .friendlyName = "Desired Point", .id = 333};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "Point";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredPoint;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredPoint, gcDesiredObject>;
