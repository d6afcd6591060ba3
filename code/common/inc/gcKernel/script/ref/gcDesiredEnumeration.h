#pragma once

// gcDesiredEnumeration: a reference to a whole enumeration, none until a designer chooses
// one. It is read and cleared only in full: it has no older stored form and no other rule to
// clear to.

#include "gcKernel/script/gcEnumeration.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredEnumerationHelper = gcDesiredObjectHelperT<gcEnumeration, gcDesiredObjectHelper::kExplicit>;

class gcDesiredEnumeration
    : public gcDesiredObjectT<gcDesiredEnumeration, gcDesiredEnumerationHelper, gcEnumeration> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredEnumeration", .friendlyName = "Desired Enumeration",
        .id = 705};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "Enumeration";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredEnumeration;

    using gcDesiredObjectT::gcDesiredObjectT;
    using gcDesiredObjectT::Clear;
    void Clear(gcPrimary rule) = delete;
    bool ReadHandle(cReadBlock& block, unsigned int fullSince) = delete;
};

extern template class cReflected<gcDesiredEnumeration, gcDesiredObject>;
