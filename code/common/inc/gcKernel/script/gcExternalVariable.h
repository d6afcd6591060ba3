#pragma once

// gcExternalVariable: a number of the game object that scripts read and assign on every
// machine of a network game (see gcDataNumber). Its group gcExternalVariableGroup holds
// those of one owner.

#include "gcKernel/script/gcDataNumber.h"

#include "eRuntime/system/eResourceGroup.h"

// The property kind of a handle to an external variable.
inline constexpr cPropertyKind gcPropertyKind_ExternalVariable = cPropertyKind(127);

class gcExternalVariable : public gcDataNumber<gcExternalVariable> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcExternalVariable", .friendlyName = "External Variable", .id = 357,
        .dataDirectory = "External Variables", .fileExtension = "ekv", .flags = 1};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kValueName = "Value";
    static constexpr double kValueLimit = 9999.999;

    using gcDataNumber::gcDataNumber;
};

class gcExternalVariableGroup : public eResourceGroup<gcExternalVariableGroup, gcExternalVariable, 359, "gcExternalVariableGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcExternalVariable, cObject>;
extern template class cReflected<gcExternalVariableGroup, cGroup>;
