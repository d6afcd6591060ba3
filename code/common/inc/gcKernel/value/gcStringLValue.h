#pragma once

// gcStringLValue: the abstract base of the string values a script can also assign (a table
// cell, an interface text): Set writes a text to its target, and does nothing when the target
// does not resolve.

#include "gcKernel/value/gcStringValue.h"

class gcStringLValue : public cReflected<gcStringLValue, gcStringValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStringLValue", .friendlyName = "String LValue", .id = 369,
        .isAbstract = true};
    static constexpr unsigned int kVersion = 1;

    explicit gcStringLValue(cBase* owner) : cReflected(owner) {}

    // source's text (kTransferSize characters at most); the empty text for no source.
    virtual void Set(const gcStringValue* source);
    virtual void Set(const char16_t* text) = 0;
};

extern template class cReflected<gcStringLValue, gcStringValue>;
