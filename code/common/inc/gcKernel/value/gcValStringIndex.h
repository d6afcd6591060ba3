#pragma once

// gcValStringIndex: the slot of a string in its string table, named by a string reference;
// 0 when the table no longer exists. The sub-handle is not checked against the table.

#include "gcKernel/script/data/gcStringTable.h"
#include "gcKernel/value/gcValue.h"

class gcValStringIndex : public cReflected<gcValStringIndex, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValStringIndex", .friendlyName = "String Index", .id = 527};
    static constexpr unsigned int kVersion = 1;

    explicit gcValStringIndex(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "[", the table's name, "." and the string's name, "]": "<none>" for no string, "<%i>"
    // for an empty slot, "???" for a sub-handle the table does not hold.
    void GetText(gcText& out) const override;

    void SetString(const gcStringRef& string) { m_String = string; }

    static const cFields& Fields();

private:
    gcStringRef m_String;
};

extern template class cReflected<gcValStringIndex, gcValue>;
