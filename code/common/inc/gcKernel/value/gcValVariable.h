#pragma once

// gcValVariable: the number of its variable (see gcValDataNumber); an assignment is
// ignored while this machine plays as a network client.

#include "gcKernel/script/gcVariable.h"
#include "gcKernel/value/gcValDataNumber.h"

class gcValVariable : public gcValDataNumber<gcValVariable, gcLValue, gcVariable> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValVariable", .friendlyName = "Variable", .id = 157};
    static constexpr unsigned int kVersion = 1;
    static constexpr cPropertyKind kPropertyKind = gcPropertyKind_Variable;
    static constexpr const char* kPropertyName = "Variable";

    using gcValDataNumber::gcValDataNumber;

    // Nothing when the handle does not resolve.
    void Set(float value) override;
};

extern template class cReflected<gcValVariable, gcLValue>;
