#pragma once

// gcLValue: the abstract base of the values a script can also assign (variables, the frame's
// parameters and temporaries, object fields): Set writes the value to its target, and does
// nothing when the target does not resolve.

#include "gcKernel/value/gcValue.h"

class gcLValue : public cReflected<gcLValue, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcLValue", .friendlyName = "L-Value", .id = 109, .isAbstract = true};
    static constexpr unsigned int kVersion = 1;

    explicit gcLValue(cBase* owner) : cReflected(owner) {}

    virtual void Set(float value) = 0;
};

extern template class cReflected<gcLValue, gcValue>;
