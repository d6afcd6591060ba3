#pragma once

// gcDesiredCustomAttack: a reference to an entity's custom attack, none until a designer
// chooses one. Embedded in its owner; main thread.

#include "gcKernel/entity/controller/gcEntityCustomAttack.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredCustomAttackHelper =
    gcDesiredObjectHelperT<gcEntityCustomAttack, gcDesiredObjectHelper::kExplicit>;

class gcDesiredCustomAttack
    : public gcDesiredObjectT<gcDesiredCustomAttack, gcDesiredCustomAttackHelper, gcEntityCustomAttack> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredCustomAttack", .friendlyName = "Desired EntityCustomAttack",
        .id = 463};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "EntityCustomAttack";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredCustomAttack;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredCustomAttack, gcDesiredObject>;
