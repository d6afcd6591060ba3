#pragma once

// gcStringTableValue: the text of a string of a string table, found by a string reference in
// the running script; the empty text when it finds none.

#include "gcKernel/script/ref/gcDesiredString.h"
#include "gcKernel/value/gcStringValue.h"

class gcStringTableValue : public cReflected<gcStringTableValue, gcStringValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcStringTableValue", .friendlyName = "StringTable Value",
        .id = 379};
    static constexpr unsigned int kVersion = 3;
    static constexpr unsigned int kOldestVersion = 2; // the reference in its older form

    explicit gcStringTableValue(cBase* owner) : cReflected(owner) {}

    using gcStringValue::Get;
    // The table and the sub-handle of the string found.
    void Get(gcStringRef& out) const override;
    void Get(char16_t* out, int size) const override;
    // The reference's name.
    void GetName(gcText& out) const override;

    gcDesiredString& GetString() { return m_String; }

    static const cFields& Fields();

private:
    gcDesiredString m_String {this}; // "String": the explicit rule, no string
};

extern template class cReflected<gcStringTableValue, gcStringValue>;
