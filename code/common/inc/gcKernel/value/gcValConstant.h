/*
 * Gives gcValDataNumber the traits of a read-only number; the base evaluates, compiles and names
 * it through one handle.
 */
#pragma once

// gcValConstant: the number of its constant (see gcValDataNumber); scripts cannot assign it.

#include "gcKernel/script/gcConstant.h"
#include "gcKernel/value/gcValDataNumber.h"

class gcValConstant : public gcValDataNumber<gcValConstant, gcValue, gcConstant> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValConstant", .friendlyName = "Constant", .id = 158};
    static constexpr unsigned int kVersion = 1;
    // The base's Fields() combines this with kPropertyName into the single property that picks the
    // gcConstant.
    static constexpr cPropertyKind kPropertyKind = gcPropertyKind_Constant;
    static constexpr const char* kPropertyName = "Constant";

    using gcValDataNumber::gcValDataNumber;
};

extern template class cReflected<gcValConstant, gcValue>;
