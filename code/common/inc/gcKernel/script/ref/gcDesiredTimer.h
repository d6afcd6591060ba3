#pragma once

// gcDesiredTimer: a reference to a timer, the running event's initiator unless a designer
// chose another.

#include "gcKernel/script/gcTimer.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

// The property kind of a timer reference's rule.
inline constexpr cPropertyKind gcPropertyKind_DesiredTimer = cPropertyKind(126);

using gcDesiredTimerHelper = gcDesiredObjectHelperT<gcTimer, gcDesiredObjectHelper::kInitiator>;

class gcDesiredTimer : public gcDesiredObjectT<gcDesiredTimer, gcDesiredTimerHelper, gcTimer> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredTimer", .friendlyName = "Desired Timer", .id = 303};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "Timer";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredTimer;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredTimer, gcDesiredObject>;
