/*
 * Specialises the shared reference template for ePortal, so lookup, reading and editor fields come
 * from there and only registration and rule constants are set here.
 */
#pragma once

// gcDesiredPortal: a reference to a portal between rooms, none until a designer chooses one.

#include "eRuntime/world/ePortal.h"
#include "gcKernel/script/ref/gcDesiredObjectT.h"

using gcDesiredPortalHelper = gcDesiredObjectHelperT<ePortal, gcDesiredObjectHelper::kExplicit>;

// Starts at rule 7 with an empty handle, which does not resolve, so Get gives null.
class gcDesiredPortal : public gcDesiredObjectT<gcDesiredPortal, gcDesiredPortalHelper, ePortal> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcDesiredPortal", .friendlyName = "Desired Portal", .id = 549};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kRuleName = "Portal";
    static constexpr cPropertyKind kRuleKind = gcPropertyKind_DesiredPortal;

    using gcDesiredObjectT::gcDesiredObjectT;
};

extern template class cReflected<gcDesiredPortal, gcDesiredObject>;
