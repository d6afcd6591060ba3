#pragma once

// gcDesiredTrigger: a reference to a trigger, the running event's initiator unless a
// designer chose another.

#include "gcKernel/script/gcTrigger.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

// The property kind of a trigger reference's rule.
inline constexpr cPropertyKind gcPropertyKind_DesiredTrigger = cPropertyKind(129);

using gcDesiredTriggerHelper = gcDesiredObjectHelperT<gcTrigger, gcDesiredObjectHelper::kInitiator>;

class gcDesiredTrigger : public gcDesiredObjectT<gcDesiredTrigger, gcDesiredTriggerHelper, gcTrigger> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredTrigger", .friendlyName = "Desired Trigger", .id = 302};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "Trigger";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredTrigger;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredTrigger, gcDesiredObject>;
