#pragma once

// gcConstant: a named number of a game or a map that scripts only read (see gcDataNumber).
// Its group gcConstantGroup holds those of one owner.

#include "gcKernel/script/gcDataNumber.h"

#include "eRuntime/system/eResourceGroup.h"

// The property kind of a handle to a constant.
inline constexpr cPropertyKind gcPropertyKind_Constant = cPropertyKind(126);

class gcConstant : public gcDataNumber<gcConstant> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcConstant", .friendlyName = "Constant", .id = 123,
        .dataDirectory = "Constants", .fileExtension = "k", .flags = 5};
    static constexpr unsigned int kVersion = 1;
    static constexpr const char* kValueName = "Constant";
    static constexpr double kValueLimit = 100000.0;

    using gcDataNumber::gcDataNumber;
};

class gcConstantGroup : public eResourceGroup<gcConstantGroup, gcConstant, 124, "gcConstantGroup"> {
    using eResourceGroup::eResourceGroup;
};

extern template class cReflected<gcConstant, cObject>;
extern template class cReflected<gcConstantGroup, cGroup>;
