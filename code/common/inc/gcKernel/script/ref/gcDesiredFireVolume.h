#pragma once

// gcDesiredFireVolume: a reference to a fire volume, the running event's initiator unless a
// designer chose another. gcFireVolume is not built yet: the reference knows its type record
// only (gcTargetRecord), finds nothing until the class exists, and then takes the class in
// place of gcFireVolumeRecord.

#include "gcKernel/script/ref/gcDesiredObjectT.h"

struct gcFireVolumeRecord : gcTargetRecord<gcFireVolumeRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcFireVolume", .friendlyName = "FireVolume",
        .id = 715, .dataDirectory = "FireVolumes", .fileExtension = "fv"};
};

using gcDesiredFireVolumeHelper = gcDesiredObjectHelperT<gcFireVolumeRecord, gcDesiredObjectHelper::kInitiator>;

class gcDesiredFireVolume
    : public gcDesiredObjectT<gcDesiredFireVolume, gcDesiredFireVolumeHelper, gcFireVolumeRecord> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredFireVolume", .friendlyName = "Desired FireVolume",
        .id = 718};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "FireVolume";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredFireVolume;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredFireVolume, gcDesiredObject>;
