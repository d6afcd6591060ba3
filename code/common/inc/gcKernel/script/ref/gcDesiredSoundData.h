/*
 * Makes the shared reference template find eSoundData objects, by the explicit handle at first or
 * by a relationship once one is held.
 */
#pragma once

// gcDesiredSoundData: a reference to a sound, none until a designer chooses one.

#include "eRuntime/sound/eSoundData.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredSoundDataHelper = gcDesiredObjectHelperT<eSoundData, gcDesiredObjectHelper::kExplicit>;

class gcDesiredSoundData : public gcDesiredObjectT<gcDesiredSoundData, gcDesiredSoundDataHelper, eSoundData> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredSoundData", .friendlyName = "Desired SoundData", .id = 508};
    // Versions this reference's own block; ReadHandle compares the owner's block version instead
    // when it chooses between a bare handle and the full form.
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "SoundData";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredSoundData;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredSoundData, gcDesiredObject>;
