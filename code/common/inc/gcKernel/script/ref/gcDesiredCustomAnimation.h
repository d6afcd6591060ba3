#pragma once

// gcDesiredCustomAnimation: a reference to an entity's custom animation, none until a designer
// chooses one. gcEntityCustomAnimation is not built yet: the reference knows its type record
// only (gcTargetRecord), finds nothing until the class exists, and then takes the class in
// place of gcEntityCustomAnimationRecord.

#include "gcKernel/script/ref/gcDesiredObjectT.h"

struct gcEntityCustomAnimationRecord : gcTargetRecord<gcEntityCustomAnimationRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityCustomAnimation", .friendlyName = "Entity Custom Animation",
        .id = 406, .dataDirectory = "CustomAnimations", .fileExtension = "can", .flags = 5};
};

using gcDesiredCustomAnimationHelper =
    gcDesiredObjectHelperT<gcEntityCustomAnimationRecord, gcDesiredObjectHelper::kExplicit>;

class gcDesiredCustomAnimation
    : public gcDesiredObjectT<gcDesiredCustomAnimation, gcDesiredCustomAnimationHelper, gcEntityCustomAnimationRecord> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredCustomAnimation",
        .friendlyName = "Desired EntityCustomAnimation", .id = 511};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "EntityCustomAnimation";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredCustomAnimation;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredCustomAnimation, gcDesiredObject>;
