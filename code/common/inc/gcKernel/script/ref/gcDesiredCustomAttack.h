#pragma once

// gcDesiredCustomAttack: a reference to an entity's custom attack, none until a designer
// chooses one. gcEntityCustomAttack is not built yet: the reference knows its type record only
// (gcTargetRecord), finds nothing until the class exists, and then takes the class in place of
// gcEntityCustomAttackRecord.

#include "gcKernel/script/ref/gcDesiredObjectT.h"

struct gcEntityCustomAttackRecord : gcTargetRecord<gcEntityCustomAttackRecord> {
    static constexpr cTypeInfo kTypeInfo {.name = "gcEntityCustomAttack", .friendlyName = "Entity Custom Attack",
        .id = 461, .dataDirectory = "CustomAttacks", .fileExtension = "cat", .flags = 5};
};

using gcDesiredCustomAttackHelper =
    gcDesiredObjectHelperT<gcEntityCustomAttackRecord, gcDesiredObjectHelper::kExplicit>;

class gcDesiredCustomAttack
    : public gcDesiredObjectT<gcDesiredCustomAttack, gcDesiredCustomAttackHelper, gcEntityCustomAttackRecord> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredCustomAttack", .friendlyName = "Desired EntityCustomAttack",
        .id = 463};
    static constexpr unsigned int kVersion = 2;
    static constexpr const char* kRuleName = "EntityCustomAttack";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredCustomAttack;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredCustomAttack, gcDesiredObject>;
