#pragma once

// gcEventString: the string the running event was given (a message's text, say); the empty
// text while no event runs.

#include "gcKernel/value/gcStringValue.h"

class gcEventString : public cReflected<gcEventString, gcStringValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcEventString", .friendlyName = "Event String", .id = 587};
    static constexpr unsigned int kVersion = 1;

    explicit gcEventString(cBase* owner) : cReflected(owner) {}

    using gcStringValue::Get;
    void Get(char16_t* out, int size) const override;
    void GetName(gcText& out) const override;
};

extern template class cReflected<gcEventString, gcStringValue>;
