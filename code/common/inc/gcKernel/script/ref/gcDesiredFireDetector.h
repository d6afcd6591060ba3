#pragma once

// gcDesiredFireDetector: a reference to a fire detector, the running event's initiator unless a
// designer chose another. gcFireDetector is not built yet: the reference knows its type record
// only (gcTargetRecord), finds nothing until the class exists, and then takes the class in
// place of gcFireDetectorRecord.

#include "gcKernel/script/ref/gcDesiredObjectT.h"

struct gcFireDetectorRecord : gcTargetRecord<gcFireDetectorRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireDetector", .friendlyName = "FireDetector",
        .id = 645, .dataDirectory = "FireDetectors", .fileExtension = "fdt"};
};

using gcDesiredFireDetectorHelper = gcDesiredObjectHelperT<gcFireDetectorRecord, gcDesiredObjectHelper::kInitiator>;

class gcDesiredFireDetector
    : public gcDesiredObjectT<gcDesiredFireDetector, gcDesiredFireDetectorHelper, gcFireDetectorRecord> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredFireDetector", .friendlyName = "Desired FireDetector",
        .id = 710};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "FireDetector";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredFireDetector;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredFireDetector, gcDesiredObject>;
