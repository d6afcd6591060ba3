/*
 * Ties the shared reference template to gcFireDetector: a held relationship alone decides the
 * object, otherwise the helper's rule does, and an object of another class gives null.
 */
#pragma once

// gcDesiredFireDetector: a reference to a fire detector, the running event's initiator unless a
// designer chose another.

#include "gcKernel/fire/gcFireDetector.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredFireDetectorHelper = gcDesiredObjectHelperT<gcFireDetector, gcDesiredObjectHelper::kInitiator>;

// Clear() without a rule goes back to rule 1, so Get gives null when the initiator is no fire
// detector.
class gcDesiredFireDetector
    : public gcDesiredObjectT<gcDesiredFireDetector, gcDesiredFireDetectorHelper, gcFireDetector> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredFireDetector", .friendlyName = "Desired FireDetector",
        .id = 710};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "FireDetector";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredFireDetector;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredFireDetector, gcDesiredObject>;
