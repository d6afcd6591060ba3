#pragma once

// gcVariable: a number of a game or a map that scripts read and assign (see gcDataNumber);
// an assignment through a script value is ignored on a network client. Its group
// gcVariableGroup holds those of one owner.

#include "gcKernel/script/gcDataNumber.h"

#include "eRuntime/system/eResourceGroup.h"

// The property kind of a handle to a variable.
inline constexpr cPropertyKind gcPropertyKind_Variable = cPropertyKind(125);

class gcVariable : public gcDataNumber<gcVariable> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcVariable", .friendlyName = "Variable", .id = 121,
        .dataDirectory = "Variables", .fileExtension = "kv", .flags = 4};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kValueName = "Value";
    static constexpr double kValueLimit = 9999.999;

    using gcDataNumber::gcDataNumber;
};

class gcVariableGroup : public eResourceGroup<gcVariableGroup, gcVariable, 122, "gcVariableGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcVariable, cObject>;
extern template class cReflected<gcVariableGroup, cGroup>;
