#pragma once

// gcDesiredFireVolume: a reference to a fire volume, the running event's initiator unless a
// designer chose another.

#include "gcKernel/fire/gcFireVolume.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredFireVolumeHelper = gcDesiredObjectHelperT<gcFireVolume, gcDesiredObjectHelper::kInitiator>;

class gcDesiredFireVolume
    : public gcDesiredObjectT<gcDesiredFireVolume, gcDesiredFireVolumeHelper, gcFireVolume> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredFireVolume", .friendlyName = "Desired FireVolume",
        .id = 718};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "FireVolume";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredFireVolume;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredFireVolume, gcDesiredObject>;
