#pragma once

// gcValStringCompare: compares the texts of two string values (cut to 255 characters; an
// empty operand gives the empty text), with or without case: 1 when they are equal and 0
// otherwise, or, not simple, the comparison's own difference.

#include "gcKernel/value/gcStringValue.h"
#include "gcKernel/value/gcValue.h"

#include "cFoundation/object/cBasePtr.h"

class gcValStringCompare : public cReflected<gcValStringCompare, gcValue> {
public:
    static constexpr cTypeInfo kTypeInfo {.name = "gcValStringCompare", .friendlyName = "String Compare", .id = 492};
    static constexpr unsigned int kVersion = 2;
    static constexpr unsigned int kOldestVersion = 1; // always simple
    static constexpr int kCompareSize = 256; // characters compared, terminator included

    explicit gcValStringCompare(cBase* owner) : cReflected(owner) {}

    float Evaluate() const override;
    // "A == B" when simple, else "StringCompare( A, B )".
    void GetText(gcText& out) const override;

    // Each takes its operand (owned from now on; null for none).
    void SetStringA(gcStringValue* value);
    void SetStringB(gcStringValue* value);
    void SetIgnoreCase(bool ignoreCase) { m_bIgnoreCase = ignoreCase; }
    void SetSimple(bool simple) { m_bSimpleComparison = simple; }

    static const cFields& Fields();

private:
    cBasePtrT<gcStringValue> m_StringA {this};
    cBasePtrT<gcStringValue> m_StringB {this};
    bool m_bIgnoreCase = true;
    bool m_bSimpleComparison = true;
};

extern template class cReflected<gcValStringCompare, gcValue>;
