#pragma once

// gcDesiredSkin: a reference to a model's skin, the running event's initiator unless a designer
// chose another.

#include "eRuntime/model/eSkin.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredSkinHelper = gcDesiredObjectHelperT<eSkin, gcDesiredObjectHelper::kInitiator>;

class gcDesiredSkin : public gcDesiredObjectT<gcDesiredSkin, gcDesiredSkinHelper, eSkin> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredSkin", .friendlyName = "Desired Skin", .id = 530};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "Skin";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredSkin;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredSkin, gcDesiredObject>;
