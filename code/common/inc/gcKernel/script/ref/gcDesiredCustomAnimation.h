#pragma once

// gcDesiredCustomAnimation: a reference to an entity's custom animation, none until a designer
// chooses one. Embedded in its owner; main thread.

#include "gcKernel/entity/controller/gcEntityCustomAnimation.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredCustomAnimationHelper =
    gcDesiredObjectHelperT<gcEntityCustomAnimation, gcDesiredObjectHelper::kExplicit>;

class gcDesiredCustomAnimation
    : public gcDesiredObjectT<gcDesiredCustomAnimation, gcDesiredCustomAnimationHelper, gcEntityCustomAnimation> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredCustomAnimation",
        .friendlyName = "Desired EntityCustomAnimation", .id = 511};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "EntityCustomAnimation";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredCustomAnimation;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredCustomAnimation, gcDesiredObject>;
